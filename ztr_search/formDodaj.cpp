/*
 * Drives the add-disc dialog. The constructor lays out fixed controls, and FormShow writes the
 * column headers into row 0 of the hidden grid on every show. ButtonOdczytajClick finds the menu
 * file on a drive, or lets the user pick one. It parses the file into a temporary grid, copies the
 * entries into rows 1 on of sgznalezioneprogramy and into the memo, and reads the serial.
 * ButtonDodajClick then checks the fields and passes those rows to a DiscWriter, so sciezkaMenu
 * and the grid carry one read over to the next add. frmDodaj points at the live dialog.
 */
#include "ztr_search/formDodaj.h"

#include "platform/Dialogs.h"
#include "platform/ErrorReport.h"
#include "platform/Fonts.h"
#include "platform/Forms.h"
#include "platform/drives/Drives.h"
#include "platform/drives/VolumeSerial.h"
#include "platform/files/TextFile.h"
#include "ztr_search/catalogue/DiscWriter.h"
#include "ztr_search/controls/FormControls.h"
#include "ztr_search/formBazaDanych.h"
#include "ztr_search/formSzukaj.h"
#include "ztr_search/menus/MenuFiles.h"
#include "ztr_search/menus/MenuReader.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

TfrmDodaj* frmDodaj = nullptr;

namespace {

// Fills rows 0 to k-1 of `grid` with the k entries, and says whether they make a menu.
bool fillGrid(StringGrid& grid, const std::vector<MenuEntry>& entries)
{
    // Shrinking drops the rows past the k entries, so a reused grid keeps nothing from a longer
    // earlier read.
    grid.setRowCount(static_cast<int>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int row = static_cast<int>(i);
        grid.setCell(TfrmDodaj::titleColumn, row, entries[i].title);
        grid.setCell(TfrmDodaj::descriptionColumn, row, entries[i].description);
        grid.setCell(TfrmDodaj::installerColumn, row, entries[i].installer);
        grid.setCell(TfrmDodaj::requirementsColumn, row, entries[i].requirements);
    }
    // The rows are filled even when there are too few entries; only the result says they are no
    // menu.
    return entries.size() >= minimumMenuEntries;
}

} // namespace

TfrmDodaj::TfrmDodaj(QWidget* parent)
    : QDialog(parent, fixedDialogFlags)
{
    // The destructor clears this pointer only while it still points at this dialog.
    frmDodaj = this;
    setWindowTitle(QStringLiteral("Dodawanie płyty"));
    setFont(platform::defaultWindowFont());
    setFixedSize(618, 335);
    keepOpenOnEscape(this);

    Label1 = placedLabel(QStringLiteral("Opis płyty"), this, 10, 10);
    EditOpis = new QLineEdit(this);
    EditOpis->setGeometry(80, 10, 121, 21);
    EditOpis->setToolTip(QStringLiteral("Tu proszę wpisać opis płyty"));

    Label2 = placedLabel(QStringLiteral("Numer seryjny"), this, 330, 10);
    EditNumer = new QLineEdit(this);
    EditNumer->setGeometry(420, 10, 121, 21);
    EditNumer->setToolTip(QStringLiteral("Numer seryjny odczytany z płyty"));
    platform::makeReadOnlyField(EditNumer);

    Label3 = placedLabel(QStringLiteral("Programy na płycie"), this, 10, 50);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setGeometry(8, 72, 601, 209);
    Memo1->setToolTip(QStringLiteral("Lista odczytanych programów"));
    Memo1->setReadOnly(true);
    Memo1->setFocusPolicy(Qt::ClickFocus);
    Memo1->setTabChangesFocus(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    ButtonOdczytaj = placedButton(QStringLiteral("Odczytaj"),
        QStringLiteral("Odczytuje informacje o programach z płyty"), this, { 132, 298, 75, 25 });
    ButtonDodaj = placedButton(QStringLiteral("Dodaj"),
        QStringLiteral("Wyświetlone informacje o programach dodaje do bazy danych"), this, { 262, 298, 75, 25 });
    Button_wyjdz = placedButton(
        QStringLiteral("Zamknij"), QStringLiteral("Powrót do okna wyszukiwarki"), this, { 400, 298, 75, 25 });

    // Tab skips the read-only serial field and the memo, which takes focus only by click and
    // passes Tab on.
    setTabOrder(EditOpis, ButtonOdczytaj);
    setTabOrder(ButtonOdczytaj, ButtonDodaj);
    setTabOrder(ButtonDodaj, Button_wyjdz);
    EditOpis->setFocus();

    platform::connectGuarded(ButtonOdczytaj, &QPushButton::clicked, this, &TfrmDodaj::ButtonOdczytajClick);
    platform::connectGuarded(ButtonDodaj, &QPushButton::clicked, this, &TfrmDodaj::ButtonDodajClick);
    platform::connectGuarded(Button_wyjdz, &QPushButton::clicked, this, &TfrmDodaj::Button_wyjdzClick);
}

TfrmDodaj::~TfrmDodaj()
{
    if (frmDodaj == this)
        frmDodaj = nullptr;
}

void TfrmDodaj::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only a show the program asks for recentres the window; a spontaneous one, such as a restore
    // from the taskbar, leaves it where it is.
    if (!event->spontaneous())
        platform::centreOnScreen(this);
    platform::runGuarded([this] { FormShow(); });
}

void TfrmDodaj::FormShow()
{
    // Row 0 is the header row; ButtonDodajClick reads from row 1, so these texts never reach the
    // catalogue.
    sgznalezioneprogramy.setCell(titleColumn, 0, QStringLiteral("Tytul programu"));
    sgznalezioneprogramy.setCell(descriptionColumn, 0, QStringLiteral("Opis programu"));
    sgznalezioneprogramy.setCell(installerColumn, 0, QStringLiteral("Program instalacyjny"));
    sgznalezioneprogramy.setCell(requirementsColumn, 0, QStringLiteral("Wymagania systemowe"));
}

std::optional<TfrmDodaj::MenuFile> TfrmDodaj::findMenuFile() const
{
    // With no search window the drive letters are empty.
    const QString letters = frmSzukaj ? frmSzukaj->NapedyCD() : QString();
    const std::optional<platform::DriveMap::FoundFile> found
        = platform::DriveMap::current().firstFileOnDrives(letters, discMenuFiles);
    if (!found)
        return std::nullopt;
    // Both forms are kept: the drive-letter path goes to sciezkaMenu for the serial and the drive
    // check, and the local path is the one opened.
    return MenuFile { found->windowsPath, found->localPath };
}

std::optional<QString> TfrmDodaj::ZnajdzPlikMenu() const
{
    const std::optional<MenuFile> found = findMenuFile();
    if (!found)
        return std::nullopt;
    return found->windowsPath;
}

int TfrmDodaj::ZnajdzLinie(const QStringList& lines, const QString& key)
{
    return findLine(lines, key);
}

QString TfrmDodaj::WytnijKlamry(QString& text)
{
    return cutBracedValue(text);
}

bool TfrmDodaj::CzytajFormatNazwa(QStringList& lines, StringGrid& grid)
{
    return fillGrid(grid, readBracedFormat(lines));
}

bool TfrmDodaj::CzytajFormatExecute(QStringList& lines, StringGrid& grid)
{
    return fillGrid(grid, readSectionFormat(lines));
}

QString TfrmDodaj::NumerSeryjnyDysku(const QString& path)
{
    const std::optional<quint32> serial = platform::volumeSerial(platform::DriveMap::current(), path);
    if (!serial)
        return QStringLiteral("01234567");
    return platform::serialText(*serial);
}

void TfrmDodaj::ButtonOdczytajClick()
{
    QString fileName;
    // A menu on a drive wins, and the file dialog is offered only when no drive has one.
    if (const std::optional<MenuFile> found = findMenuFile()) {
        sciezkaMenu = found->windowsPath;
        fileName = found->localPath;
    } else {
        platform::showMessage(QStringLiteral("Nie mogę znaleźć płyty Zintra. Proszę wybrać pliki"));
        platform::FileDialogOptions options;
        options.filter = QStringLiteral("Wszystkie pliki (*.*)|*.*");
        const std::optional<QString> chosen = platform::dialogs().openFile(options);
        // Cancelling leaves sciezkaMenu, the grid and the fields as the previous read left them.
        if (!chosen)
            return;
        fileName = *chosen;
        // The window later checks the drive by the path's first three characters.
        sciezkaMenu = platform::DriveMap::current().windowsPath(fileName);
    }

    // Read as CzytajFormatNazwa and then CzytajFormatExecute read, each from all the file's lines,
    // but straight from its text: the lines a format leaves are of no use here.
    StringGrid read(gridColumns, 0);
    // A file that is no menu stops here with the serial field, grid and memo from the previous
    // read, though sciezkaMenu already names the new file.
    if (!fillGrid(read, readMenu(platform::readTextFile(fileName)))) {
        platform::showMessage(QStringLiteral("To nie jest plik z płyty Zintra"));
        return;
    }

    // The serial comes from the drive of the menu file, located by its drive-letter path.
    EditNumer->setText(NumerSeryjnyDysku(sciezkaMenu));
    const int count = read.rowCount();
    // One row more for the headers: 3 entries fill rows 1 to 3 under the header in row 0.
    sgznalezioneprogramy.setRowCount(count + 1);
    QString list;
    for (int row = 0; row < count; ++row) {
        for (int col = 0; col < gridColumns; ++col)
            sgznalezioneprogramy.setCell(col, row + 1, read.cell(col, row));
        list += read.cell(titleColumn, row) + QStringLiteral(" - ") + read.cell(descriptionColumn, row)
            + read.cell(requirementsColumn, row) + u'\n';
    }
    // Drops the newline after the last entry so the memo ends on it.
    list.chop(1);
    // One text set at once: a disc may list thousands of programs.
    Memo1->setPlainText(list);
}

bool TfrmDodaj::CzyPusty(const QString& text)
{
    return isBlankText(text);
}

void TfrmDodaj::ButtonDodajClick()
{
    // The checks run in this order: the drive, a read done, the serial not yet in the catalogue,
    // then a description. The first that fails shows its message and stops the add.
    if (!isOnCdRomDrive(sciezkaMenu)) {
        platform::showMessage(notOnCdRomMessage);
        return;
    }
    // A read always fills this field, because NumerSeryjnyDysku gives "01234567" when the serial
    // cannot be read.
    if (EditNumer->text().isEmpty()) {
        platform::showMessage(QStringLiteral("Proszę najpierw odczytać płytę"));
        return;
    }
    // The writer works through the database holder, which must exist by now.
    DiscWriter writer(*frmBazaDanych);
    if (writer.serialIsKnown(EditNumer->text())) {
        platform::showMessage(QStringLiteral("Ta płyta jest już w bazie"));
        return;
    }
    if (EditOpis->text().isEmpty()) {
        platform::showMessage(QStringLiteral("Proszę podać opis płyty"));
        return;
    }

    std::vector<ProgramRecord> programs;
    // Before any read the grid still has its 200 initial rows, but the empty-serial check above
    // stops before this point.
    for (int row = 1; row < sgznalezioneprogramy.rowCount(); ++row)
        programs.push_back({ storedText(sgznalezioneprogramy.cell(titleColumn, row)),
            storedText(sgznalezioneprogramy.cell(descriptionColumn, row)),
            storedText(sgznalezioneprogramy.cell(installerColumn, row)),
            storedText(sgznalezioneprogramy.cell(requirementsColumn, row)) });
    // The warning is only shown; the add goes on.
    if (const std::optional<QString> warning = writer.uniquenessWarning())
        platform::showMessage(*warning);
    // A message here means the writer refused the disc, and nothing below runs.
    if (const std::optional<QString> refusal = addRefusal(writer.add(EditOpis->text(), EditNumer->text(), programs))) {
        platform::showMessage(*refusal);
        return;
    }

    frmSzukaj->WypelnijListePlyt();
    platform::showMessage(QStringLiteral("Dane zostały dodane do bazy"));
    // The grid and sciezkaMenu stay, but with the serial field cleared a second Dodaj stops at the
    // read-first check.
    EditOpis->clear();
    EditNumer->clear();
    Memo1->clear();
}

void TfrmDodaj::Button_wyjdzClick()
{
    close();
}
