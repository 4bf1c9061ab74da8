/*
 * Adds many discs to the catalogue from image files, in two phases that never overlap.
 * DodajSciezki starts a QThread that lists the images, reads each one and hands the results over
 * under a mutex. On the GUI thread, takeReadImages drains them a few at a time into the table and
 * discs_, then calls readingFinished. Button_dodajClick then adds the New discs on the GUI thread,
 * one per event-loop turn through addNext and a zero timer, so "Przerwij" and closing can set the
 * stop flag between discs. busy() covers both phases and decides which buttons are enabled.
 */
#include "ztr_search/formDodajObrazy.h"

#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/ErrorReport.h"
#include "platform/Errors.h"
#include "platform/Fonts.h"
#include "platform/Forms.h"
#include "ztr_search/controls/FormControls.h"
#include "ztr_search/formBazaDanych.h"
#include "ztr_search/formSzukaj.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <QTimer>

namespace {

// Descriptions and patterns alternate, split by '|': the image types in both letter cases, then
// all files.
const QString imageFilter = QStringLiteral("Obrazy płyt (*.iso;*.bin;*.cue;*.img;*.nrg)|*.iso *.bin *.cue *.img "
                                           "*.nrg *.ISO *.BIN *.CUE *.IMG *.NRG|Wszystkie pliki (*.*)|*");
// The summary names this many failures; the table shows them all.
constexpr int failuresNamed = 10;

QString statusText(const ImageDisc& disc)
{
    switch (disc.status) {
    case ImageDisc::Status::New: return QStringLiteral("nowa");
    // For Known, reason holds the disc's name; addNext stores the name it added or the one the add
    // reported.
    case ImageDisc::Status::Known: return QStringLiteral("już w bazie jako „%1”").arg(disc.reason);
    case ImageDisc::Status::NoMenu: return QStringLiteral("brak menu na płycie");
    case ImageDisc::Status::MenuError: return QStringLiteral("błąd menu: %1").arg(disc.reason);
    case ImageDisc::Status::Unreadable: return QStringLiteral("nieczytelny: %1").arg(disc.reason);
    }
    return {};
}

QString menuText(const ImageDisc& disc)
{
    if (disc.menuFile.isEmpty())
        return {};
    // The first character of menuFile is left out of the shown text.
    const QString file = disc.menuFile.mid(1);
    if (disc.menuFormat.isEmpty())
        return file;
    // With a format known, the text is the file, the format and the number of programs, as
    // "menu.inw, fmt, programy: 12".
    return QStringLiteral("%1, %2, programy: %3").arg(file, disc.menuFormat).arg(disc.programs.size());
}

QTableWidgetItem* readOnlyItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    // Every cell but the disc name is made here, so the name is the only cell the user can edit.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setToolTip(text);
    return item;
}

} // namespace

TfrmDodajObrazy::TfrmDodajObrazy(QWidget* parent)
    : QDialog(parent, fixedDialogFlags)
{
    setWindowTitle(QStringLiteral("Dodawanie płyt z obrazów"));
    setFont(platform::defaultWindowFont());
    setFixedSize(760, 440);
    keepOpenOnEscape(this);

    Label1 = placedLabel(QStringLiteral("Obrazy płyt (.iso, .bin/.cue, .img, .nrg)"), this, 10, 14);
    Button_pliki = placedButton(QStringLiteral("Wybierz pliki…"),
        QStringLiteral("Dodaje do listy wybrane pliki obrazów"), this, { 552, 8, 95, 25 });
    Button_folder = placedButton(QStringLiteral("Wybierz folder…"),
        QStringLiteral("Dodaje do listy obrazy z folderu i jego podfolderów"), this, { 655, 8, 97, 25 });

    tblObrazy = new QTableWidget(0, columnCount, this);
    tblObrazy->setGeometry(8, 40, 744, 300);
    tblObrazy->setHorizontalHeaderLabels({ QStringLiteral("Plik"), QStringLiteral("Nazwa płyty"),
        QStringLiteral("Etykieta"), QStringLiteral("Numer seryjny"), QStringLiteral("Menu"), QStringLiteral("Stan") });
    tblObrazy->setToolTip(QStringLiteral("Nazwę płyty można zmienić przed dodaniem"));
    tblObrazy->verticalHeader()->setVisible(false);
    tblObrazy->verticalHeader()->setDefaultSectionSize(18);
    tblObrazy->setSelectionBehavior(QAbstractItemView::SelectRows);
    // AnyKeyPressed lets typing start editing the name cell straight away; the other cells refuse
    // edits through their flags.
    tblObrazy->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    tblObrazy->horizontalHeader()->setStretchLastSection(true);
    for (const auto& [column, width] : { std::pair { fileColumn, 130 }, std::pair { nameColumn, 140 },
             std::pair { labelColumn, 110 }, std::pair { serialColumn, 80 }, std::pair { menuColumn, 170 } })
        tblObrazy->setColumnWidth(column, width);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setGeometry(8, 348, 744, 17);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    Label_postep = placedLabel(QString(), this, 10, 372);
    Label_postep->setFixedWidth(740);

    Button_dodaj = placedButton(QStringLiteral("Dodaj"), QStringLiteral("Dodaje do bazy danych nowe płyty z listy"),
        this, { 262, 404, 75, 25 });
    Button_przerwij = placedButton(
        QStringLiteral("Przerwij"), QStringLiteral("Przerywa odczyt albo dodawanie"), this, { 343, 404, 75, 25 });
    Button_wyjdz = placedButton(
        QStringLiteral("Zamknij"), QStringLiteral("Powrót do okna wyszukiwarki"), this, { 424, 404, 75, 25 });

    using platform::connectGuarded;
    connectGuarded(Button_pliki, &QPushButton::clicked, this, &TfrmDodajObrazy::Button_plikiClick);
    connectGuarded(Button_folder, &QPushButton::clicked, this, &TfrmDodajObrazy::Button_folderClick);
    connectGuarded(Button_dodaj, &QPushButton::clicked, this, &TfrmDodajObrazy::Button_dodajClick);
    connectGuarded(Button_przerwij, &QPushButton::clicked, this, &TfrmDodajObrazy::Button_przerwijClick);
    connectGuarded(Button_wyjdz, &QPushButton::clicked, this, &TfrmDodajObrazy::Button_wyjdzClick);
    // Starts idle: every button but "Przerwij" is enabled.
    updateButtons();
}

TfrmDodajObrazy::~TfrmDodajObrazy()
{
    // The reading thread uses the window's members, so it is joined before they go.
    stopReading();
}

void TfrmDodajObrazy::stopReading()
{
    if (!reader_)
        return;
    // The thread checks the flag between images, so wait() returns once the image being read is
    // done.
    stopReading_ = true;
    reader_->wait();
    delete reader_;
    reader_ = nullptr;
}

bool TfrmDodajObrazy::busy() const
{
    return reader_ != nullptr || adding_;
}

void TfrmDodajObrazy::updateButtons()
{
    Button_pliki->setEnabled(!busy());
    Button_folder->setEnabled(!busy());
    Button_dodaj->setEnabled(!busy());
    Button_przerwij->setEnabled(busy());
}

void TfrmDodajObrazy::showProgress(int done, int total, const QString& what)
{
    // The maximum stays at least 1: a 0..0 range would make QProgressBar show a busy bar instead
    // of progress.
    ProgressBar1->setRange(0, std::max(total, 1));
    ProgressBar1->setValue(done);
    Label_postep->setText(what);
}

void TfrmDodajObrazy::Button_plikiClick()
{
    platform::FileDialogOptions options;
    options.title = QStringLiteral("Wybierz obrazy płyt");
    options.filter = imageFilter;
    const QStringList chosen = platform::dialogs().openFiles(options);
    // An empty choice, a cancelled dialog included, starts nothing.
    if (!chosen.isEmpty())
        DodajSciezki(chosen);
}

void TfrmDodajObrazy::Button_folderClick()
{
    platform::FileDialogOptions options;
    options.title = QStringLiteral("Wybierz folder z obrazami płyt");
    if (const std::optional<QString> folder = platform::dialogs().chooseFolder(options))
        DodajSciezki({ *folder });
}

void TfrmDodajObrazy::DodajSciezki(const QStringList& filesAndFolders)
{
    // Nothing starts while a read or an add runs; the buttons are disabled then as well.
    if (busy())
        return;
    // Both flags are reset before the thread starts, so a stop or finish from the previous run
    // cannot end this one at once.
    stopReading_ = false;
    showProgress(0, 1, QStringLiteral("Szukanie obrazów…"));
    readingDone_ = false;
    // Everything the thread touches is its own, atomic or handed over under the lock.
    reader_ = QThread::create([this, filesAndFolders] {
        // The file list is made on the thread, so searching a large folder does not hold up the
        // window.
        const QStringList files = imageFilesIn(filesAndFolders);
        const int total = static_cast<int>(files.size());
        int i = 0;
        for (; i < total && !stopReading_; ++i)
            handOver(readImageDisc(files[i]), i + 1, total, false);
        // After a stop, i is the number of images read; this last call sets readingDone_ and
        // queues no disc.
        handOver({}, i, total, true);
    });
    reader_->start();
    updateButtons();
}

void TfrmDodajObrazy::handOver(ImageDisc disc, int done, int total, bool last)
{
    // The lock covers the queue, readingDone_ and takeScheduled_, which both threads touch.
    const QMutexLocker lock(&handedOverMutex_);
    if (last)
        readingDone_ = true;
    else
        handedOver_.push_back({ std::move(disc), done, total });
    // One takeReadImages call is queued at a time, and the flag stays set until the GUI thread
    // finds the queue empty. So a fast reader posts one call, not one per image.
    if (!takeScheduled_) {
        takeScheduled_ = true;
        QMetaObject::invokeMethod(
            this, [this] { takeReadImages(); }, Qt::QueuedConnection);
    }
}

void TfrmDodajObrazy::takeReadImages()
{
    // A few rows at a time; the rest after the events that came meanwhile.
    constexpr std::size_t rowsAtOnce = 5;
    std::vector<ReadImage> taken;
    {
        const QMutexLocker lock(&handedOverMutex_);
        // With 12 images waiting, this call takes 5, the next 5 and the last 2.
        const auto count = static_cast<std::ptrdiff_t>(std::min(rowsAtOnce, handedOver_.size()));
        std::move(handedOver_.begin(), handedOver_.begin() + count, std::back_inserter(taken));
        handedOver_.erase(handedOver_.begin(), handedOver_.begin() + count);
    }
    // The rows are added outside the lock, so the reader is not held while the table updates.
    for (const ReadImage& read : taken)
        imageRead(read.disc, read.done, read.total);
    bool finished = false;
    {
        const QMutexLocker lock(&handedOverMutex_);
        // Whatever is left is queued again, and only the call that finds the queue empty clears
        // the flag. readingFinished runs only when the reader is done and every image has been
        // taken, so the table is complete by then.
        if (!handedOver_.empty()) {
            QMetaObject::invokeMethod(
                this, [this] { takeReadImages(); }, Qt::QueuedConnection);
        } else {
            takeScheduled_ = false;
            finished = readingDone_;
        }
    }
    if (finished)
        readingFinished();
}

void TfrmDodajObrazy::imageRead(const ImageDisc& read, int done, int total)
{
    // A copy, so marking it leaves the handed-over disc unchanged.
    ImageDisc disc = read;
    try {
        // Without the database holder the disc keeps the status it was read with.
        if (frmBazaDanych)
            markWhenCatalogued(disc, *frmBazaDanych);
    } catch (const platform::Error&) {
        // A catalogue that cannot be asked now is asked again, and reported, when the disc is added.
    }
    // Rows and discs_ grow together, so table row i is discs_[i]; Button_dodajClick and addNext
    // rely on this.
    const int row = tblObrazy->rowCount();
    tblObrazy->insertRow(row);
    auto* file = readOnlyItem(QFileInfo(disc.fileName).fileName());
    file->setToolTip(disc.fileName);
    tblObrazy->setItem(row, fileColumn, file);
    // The name cell stays editable, and addNext reads the name from it rather than from the disc.
    tblObrazy->setItem(row, nameColumn, new QTableWidgetItem(disc.firstName()));
    tblObrazy->setItem(row, labelColumn, readOnlyItem(disc.label));
    tblObrazy->setItem(row, serialColumn, readOnlyItem(disc.serial));
    tblObrazy->setItem(row, menuColumn, readOnlyItem(menuText(disc)));
    tblObrazy->setItem(row, statusColumn, readOnlyItem(statusText(disc)));
    discs_.push_back(std::move(disc));
    showProgress(done, total,
        QStringLiteral("Odczytano %1 z %2: %3").arg(done).arg(total).arg(QFileInfo(read.fileName).fileName()));
}

void TfrmDodajObrazy::readingFinished()
{
    // Read before stopReading sets the flag itself, so "Przerwano" appears only after a real stop.
    const bool stopped = stopReading_;
    // Joins and frees the finished thread, which clears reader_ so busy() no longer holds.
    stopReading();
    const auto count = std::count_if(
        discs_.begin(), discs_.end(), [](const ImageDisc& disc) { return disc.status == ImageDisc::Status::New; });
    Label_postep->setText(QStringLiteral("%1Obrazów na liście: %2, nowych płyt: %3")
                              .arg(stopped ? QStringLiteral("Przerwano. ") : QString())
                              .arg(discs_.size())
                              .arg(count));
    updateButtons();
}

void TfrmDodajObrazy::Button_dodajClick()
{
    // Only discs still New are taken, recorded by row, since rows and discs_ share indices.
    toAdd_.clear();
    for (std::size_t i = 0; i < discs_.size(); ++i)
        if (discs_[i].status == ImageDisc::Status::New)
            toAdd_.push_back(static_cast<int>(i));
    if (toAdd_.empty()) {
        platform::showMessage(QStringLiteral("Na liście nie ma nowych płyt do dodania"));
        return;
    }
    DiscWriter writer(*frmBazaDanych);
    if (const std::optional<QString> warning = writer.uniquenessWarning())
        platform::showMessage(*warning);
    // Counts the discs left out from the start, by status, for the summary.
    skipped_ = {};
    for (const ImageDisc& disc : discs_) {
        skipped_.known += disc.status == ImageDisc::Status::Known;
        skipped_.noMenu += disc.status == ImageDisc::Status::NoMenu;
        skipped_.menuErrors += disc.status == ImageDisc::Status::MenuError;
        skipped_.unreadable += disc.status == ImageDisc::Status::Unreadable;
    }
    nextToAdd_ = 0;
    added_ = 0;
    known_ = 0;
    failures_.clear();
    addedFolders_.clear();
    stopAdding_ = false;
    // adding_ keeps busy() true, so the buttons stay set for work until addingFinished.
    adding_ = true;
    updateButtons();
    addNext();
}

void TfrmDodajObrazy::addNext()
{
    // A stop takes effect here, between discs; a disc already being added is always finished.
    if (stopAdding_ || nextToAdd_ >= toAdd_.size()) {
        addingFinished();
        return;
    }
    const int row = toAdd_[nextToAdd_++];
    ImageDisc& disc = discs_[static_cast<std::size_t>(row)];
    // The bar counts finished discs: adding the 3rd of 10 shows 2 on the bar and "3 z 10" in the
    // text.
    showProgress(static_cast<int>(nextToAdd_) - 1, static_cast<int>(toAdd_.size()),
        QStringLiteral("Dodawanie %1 z %2: %3")
            .arg(nextToAdd_)
            .arg(toAdd_.size())
            .arg(QFileInfo(disc.fileName).fileName()));
    // The name is taken from the table, as the user may have edited it.
    const QString name = tblObrazy->item(row, nameColumn)->text();
    const ImageAddResult result = addImageDisc(disc, name, *frmBazaDanych);
    QString status;
    switch (result.outcome) {
    case ImageAddResult::Outcome::Added:
        ++added_;
        addedFolders_ << QFileInfo(disc.fileName).absolutePath();
        // An added disc becomes Known under its new name, so another Dodaj skips it.
        disc.status = ImageDisc::Status::Known;
        disc.reason = name;
        status = QStringLiteral("dodana");
        break;
    case ImageAddResult::Outcome::Known:
        ++known_;
        disc.status = ImageDisc::Status::Known;
        disc.reason = result.reason;
        status = statusText(disc);
        break;
    // A failed disc stays New and is tried again on the next Dodaj.
    case ImageAddResult::Outcome::Failed:
        failures_ << QStringLiteral("%1: %2").arg(QFileInfo(disc.fileName).fileName(), result.reason);
        status = QStringLiteral("nie dodana: %1").arg(result.reason);
        break;
    }
    tblObrazy->item(row, statusColumn)->setText(status);
    tblObrazy->item(row, statusColumn)->setToolTip(status);
    // The next disc after the events that came meanwhile, "Przerwij" among them.
    QTimer::singleShot(0, this, [this] { platform::runGuarded([this] { addNext(); }); });
}

void TfrmDodajObrazy::addingFinished()
{
    adding_ = false;
    updateButtons();
    // nextToAdd_ counts every disc tried, so after a stop the bar ends short of full.
    showProgress(static_cast<int>(nextToAdd_), static_cast<int>(toAdd_.size()),
        QStringLiteral("Dodano %1 z %2").arg(added_).arg(toAdd_.size()));
    // One folder is recorded per added disc, so a folder may appear more than once.
    if (!addedFolders_.isEmpty())
        rememberImageFolders(addedFolders_);
    // The disc list is read once, after the whole batch.
    if (added_ > 0 && frmSzukaj)
        frmSzukaj->WypelnijListePlyt();

    // The discs never tried because of a stop; zero when the batch ran to its end.
    const int notTried = static_cast<int>(toAdd_.size() - nextToAdd_);
    QString summary = stopAdding_ ? QStringLiteral("Przerwano.\r") : QString();
    // With 2 discs known before, 1 found known during the add, 1 without a menu and 3 not tried,
    // the text reads "Pominięto: 7 (już w bazie: 3, bez menu: 1, …". Each '\r' starts a new line
    // of the message.
    summary
        += QStringLiteral("Dodano płyt: %1.\rPominięto: %2 (już w bazie: %3, bez menu: %4, z błędem menu: %5, "
                          "nieczytelne obrazy: %6")
               .arg(added_)
               .arg(skipped_.known + known_ + skipped_.noMenu + skipped_.menuErrors + skipped_.unreadable + notTried)
               .arg(skipped_.known + known_)
               .arg(skipped_.noMenu)
               .arg(skipped_.menuErrors)
               .arg(skipped_.unreadable);
    summary += notTried > 0 ? QStringLiteral(", nie dodawane po przerwaniu: %1).").arg(notTried) : QStringLiteral(").");
    summary += QStringLiteral("\rNie udało się dodać: %1.").arg(failures_.size());
    // At most failuresNamed failures are named, and an ellipsis line marks any more.
    for (qsizetype i = 0; i < std::min<qsizetype>(failures_.size(), failuresNamed); ++i)
        summary += u'\r' + failures_[i];
    if (failures_.size() > failuresNamed)
        summary += QStringLiteral("\r…");
    platform::showMessage(summary);
}

void TfrmDodajObrazy::Button_przerwijClick()
{
    // Both flags are set: the reading thread checks its flag between images, and addNext checks
    // its flag before the next disc.
    stopReading_ = true;
    stopAdding_ = true;
}

void TfrmDodajObrazy::Button_wyjdzClick()
{
    close();
}

void TfrmDodajObrazy::closeEvent(QCloseEvent* event)
{
    // Closed in the middle of an add, the window stops before the next disc.
    stopAdding_ = true;
    // Waits for the reading thread to finish the image it is on before the window goes.
    stopReading();
    QDialog::closeEvent(event);
}
