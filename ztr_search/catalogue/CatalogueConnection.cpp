#include "ztr_search/catalogue/CatalogueConnection.h"

CatalogueConnection::CatalogueConnection()
    : DatabaseZtr(new platform::Database)
    , tblplyty(new platform::Table(DatabaseZtr))
    , tblprogramy(new platform::Table(DatabaseZtr))
    , qryztr(new platform::Query(DatabaseZtr))
{
}

CatalogueConnection::~CatalogueConnection()
{
    // Statements and tables let go of the connection before it closes.
    delete qryztr;
    delete tblprogramy;
    delete tblplyty;
    delete DatabaseZtr;
}

void CatalogueConnection::openAll()
{
    DatabaseZtr->open();
    tblplyty->open();
    tblprogramy->open();
}
