#include "ztr_search/formBazaDanych.h"

#include "platform/Application.h"
#include "platform/database/DatabaseAliases.h"
#include "ztr_search/catalogue/CatalogueSchema.h"
#include "ztr_search/catalogue/WielkieLitery.h"
#include "ztr_search/formSzukaj.h"

#include <QProgressDialog>

TfrmBazaDanych* frmBazaDanych = nullptr;

namespace {

const QString aliasName = QStringLiteral("Zintra Search");
const QString localName = QStringLiteral("bazadanych");

} // namespace

TfrmBazaDanych::TfrmBazaDanych(QWidget* parent)
    : QWidget(parent)
{
    frmBazaDanych = this;
    platform::registerDefaultAlias(catalogueDefinition(aliasName));
    DatabaseZtr->setAliasName(aliasName);
    DatabaseZtr->setDatabaseName(localName);
    DatabaseZtr->setLoginPrompt(false);
    DatabaseZtr->setUpperCase(&wielkieLiteryMapping());
    DatabaseZtr->setProgress([this](qint64 done, qint64 total) { showIndexingProgress(done, total); });
    tblplyty->setDatabaseName(localName);
    tblplyty->setTableName(QStringLiteral("t_plyty.db"));
    tblprogramy->setDatabaseName(localName);
    tblprogramy->setTableName(QStringLiteral("t_programy.db"));
}

void TfrmBazaDanych::openCatalogueAhead()
{
    platform::registerDefaultAlias(catalogueDefinition(aliasName));
    platform::Database::openAhead(aliasName, &wielkieLiteryMapping());
}

TfrmBazaDanych::~TfrmBazaDanych()
{
    if (frmBazaDanych == this)
        frmBazaDanych = nullptr;
}

void TfrmBazaDanych::FormCreate()
{
    DatabaseZtr->setAliasName(aliasName);
    tblprogramy->setDatabaseName(localName);
    tblprogramy->setTableName(QStringLiteral("t_programy.db"));
    // The start meets a catalogue's faults at once, reading its first disc, while its discs are
    // read for the choice box only once the window is on the screen. The table is let go in
    // between: rows left unread would keep other programs from writing to the catalogue.
    tblplyty->open();
    tblplyty->eof();
    tblplyty->close();
    frmSzukaj->fillDiscListOncePainted();
}

void TfrmBazaDanych::OtworzBaze()
{
    openAll();
}

void TfrmBazaDanych::showIndexingProgress(qint64 done, qint64 total)
{
    constexpr int steps = 1000;
    if (!indexing_) {
        indexing_ = new QProgressDialog(
            QStringLiteral("Przygotowanie katalogu do szybkiego wyszukiwania…"), QString(), 0, steps, frmSzukaj);
        indexing_->setWindowTitle(platform::Application::title());
        indexing_->setWindowModality(Qt::ApplicationModal);
        indexing_->setCancelButton(nullptr);
        // Shown only when the work looks like lasting longer than a moment.
        indexing_->setMinimumDuration(500);
    }
    indexing_->setValue(total > 0 ? static_cast<int>(done * steps / total) : steps);
    if (done >= total) {
        delete indexing_;
        indexing_ = nullptr;
    }
}
