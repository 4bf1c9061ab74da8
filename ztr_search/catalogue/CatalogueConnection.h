// The catalogue as the program reaches it: the connection, the two tables and the one shared query
// through which every statement runs. No widgets: the database holder window is this and what a
// window adds, and the catalogue logic takes it as this.
#pragma once

#include "platform/database/Database.h"

class CatalogueConnection {
public:
    CatalogueConnection();
    ~CatalogueConnection();
    CatalogueConnection(const CatalogueConnection&) = delete;
    CatalogueConnection& operator=(const CatalogueConnection&) = delete;

    platform::Database* DatabaseZtr;
    platform::Table* tblplyty;
    platform::Table* tblprogramy;
    platform::Query* qryztr;

    // Whether the user has been told in this run that the catalogue cannot keep disc ids unique.
    bool uniquenessWarningShown = false;

    // Opens the connection and both tables; what is open already stays as it is.
    void openAll();
};
