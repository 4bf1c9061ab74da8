// The catalogue's database holder: a window never shown that owns the connection, the two tables
// and the one shared query through which every statement of the program runs.
#pragma once

#include "ztr_search/catalogue/CatalogueConnection.h"

#include <QWidget>

class QProgressDialog;

class TfrmBazaDanych : public QWidget, public CatalogueConnection {
    Q_OBJECT
public:
    explicit TfrmBazaDanych(QWidget* parent = nullptr);
    ~TfrmBazaDanych() override;

    // Starts opening the catalogue on another thread, for the holder's first open to take: the
    // start makes its windows meanwhile.
    static void openCatalogueAhead();

public slots:
    // Names the connection and the tables and opens the disc table once, so that a missing or
    // damaged catalogue fails at the start; the search window fills its disc list once it has
    // been painted. Database errors leave it.
    void FormCreate();
    // Opens the connection and both tables; what is open already stays as it is.
    void OtworzBaze();

private:
    // The first open of a large catalogue without its search index builds it, which takes a while.
    void showIndexingProgress(qint64 done, qint64 total);

    QProgressDialog* indexing_ = nullptr;
};

extern TfrmBazaDanych* frmBazaDanych;
