/*
 * Adds a disc that holds one full game to the catalogue as a disc of one program, from fields the
 * user fills in. "Przeglądaj" picks the installer file, which fills both its path and the serial
 * of the drive it lies on. "Dodaj" checks the fields in order and stops at the first empty one. It
 * then requires that the installer be on a CD-ROM drive and that its serial not be in the
 * catalogue yet. Only then does DiscWriter store the disc and the search window reread its list of
 * discs.
 */
#include "ztr_search/formDodajPelna.h"

#include "platform/ErrorReport.h"
#include "platform/Fonts.h"
#include "platform/Forms.h"
#include "platform/controls/Keys.h"
#include "platform/drives/Drives.h"
#include "ztr_search/catalogue/DiscWriter.h"
#include "ztr_search/controls/FormControls.h"
#include "ztr_search/formBazaDanych.h"
#include "ztr_search/formDodaj.h"
#include "ztr_search/formSzukaj.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

// Set by the constructor; the destructor clears it only while it still points at the window being
// destroyed, so closing an older window never clears a newer one's pointer.
TForm_dodaj_pelna* Form_dodaj_pelna = nullptr;

namespace {

// Every edit of this window is 121 by 21 pixels; only its place and hint differ.
QLineEdit* edit(const QString& hint, QWidget* parent, int left, int top)
{
    auto* result = new QLineEdit(parent);
    result->setGeometry(left, top, 121, 21);
    result->setToolTip(hint);
    return result;
}

} // namespace

TForm_dodaj_pelna::TForm_dodaj_pelna(QWidget* parent)
    : QDialog(parent, fixedDialogFlags)
{
    Form_dodaj_pelna = this;
    setWindowTitle(QStringLiteral("Dodawanie pełnej wersji gry"));
    setFont(platform::defaultWindowFont());
    setFixedSize(360, 294);
    keepOpenOnEscape(this);

    Label1 = placedLabel(QStringLiteral("Opis płyty"), this, 10, 10);
    Edit_opis = edit(QStringLiteral("Tu wpisz opis płyty"), this, 10, 30);
    Label2 = placedLabel(QStringLiteral("Numer seryjny"), this, 230, 10);
    Edit_numer = edit(QStringLiteral("Numer seryjny odczytany z płyty"), this, 230, 30);
    platform::makeReadOnlyField(Edit_numer);
    Label3 = placedLabel(QStringLiteral("Tytuł gry"), this, 10, 60);
    Edit_tytul = edit(QStringLiteral("Tu wpisz pełny tytuł gry"), this, 10, 80);
    Label4 = placedLabel(QStringLiteral("Instalacja"), this, 10, 110);
    Edit_instalacja = edit(QStringLiteral("Ścieżka do pliku instalującego program"), this, 10, 130);
    platform::makeReadOnlyField(Edit_instalacja);
    Button_przegladaj = placedButton(
        QStringLiteral("Przeglądaj"), QStringLiteral("Wybór pliku instalującego program"), this, { 140, 130, 81, 25 });
    Label5 = placedLabel(QStringLiteral("Pełny opis gry"), this, 10, 160);
    Memo_opis = new QPlainTextEdit(this);
    Memo_opis->setGeometry(10, 180, 341, 71);
    Memo_opis->setToolTip(QStringLiteral("Tu wpisz dokładne informacje o grze"));
    Memo_opis->setTabChangesFocus(true);
    // The description is one paragraph: Enter, the keypad's too, does not start a new line in it.
    platform::takeKeys(Memo_opis, platform::isEnter);
    button_dodaj = placedButton(
        QStringLiteral("Dodaj"), QStringLiteral("Dodaje płytę do bazy danych"), this, { 10, 260, 75, 25 });
    Button_wyjdz = placedButton(
        QStringLiteral("Zamknij"), QStringLiteral("Powrót do okna wyszukiwarki"), this, { 280, 260, 75, 25 });

    // The tab order follows the order in which button_dodajClick checks the fields, with the
    // button standing for the installer path.
    setTabOrder(Edit_opis, Edit_tytul);
    setTabOrder(Edit_tytul, Button_przegladaj);
    setTabOrder(Button_przegladaj, Memo_opis);
    setTabOrder(Memo_opis, button_dodaj);
    setTabOrder(button_dodaj, Button_wyjdz);
    Edit_opis->setFocus();

    OpenDialog1.filter = QStringLiteral("Pliki wykonywalne (*.exe; *.bat)|*.exe; *.bat|Wszystkie pliki (*.*)|*.*");
    // One extension, for a name typed without any; the dialog offers its file types besides.
    OpenDialog1.defaultExtension = QStringLiteral("exe");

    platform::connectGuarded(
        Button_przegladaj, &QPushButton::clicked, this, &TForm_dodaj_pelna::Button_przegladajClick);
    platform::connectGuarded(button_dodaj, &QPushButton::clicked, this, &TForm_dodaj_pelna::button_dodajClick);
    platform::connectGuarded(Button_wyjdz, &QPushButton::clicked, this, &TForm_dodaj_pelna::Button_wyjdzClick);
}

TForm_dodaj_pelna::~TForm_dodaj_pelna()
{
    if (Form_dodaj_pelna == this)
        Form_dodaj_pelna = nullptr;
}

void TForm_dodaj_pelna::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred only on shows the program asks for, not on spontaneous ones sent by the window
    // system.
    if (!event->spontaneous())
        platform::centreOnScreen(this);
}

void TForm_dodaj_pelna::Button_przegladajClick()
{
    const std::optional<QString> chosen = platform::dialogs().openFile(OpenDialog1);
    // A cancelled dialog leaves the path, the serial and the remembered file name as they were.
    if (!chosen)
        return;
    // Kept in the dialog options, which the next openFile call is given again.
    OpenDialog1.fileName = *chosen;
    // Shown and stored as the drive map names it, "E:\INSTALL\SETUP.EXE".
    const QString path = platform::DriveMap::current().windowsPath(*chosen);
    Edit_instalacja->setText(path);
    // The serial is that of the drive the chosen path lies on, so it changes only with a new
    // choice of file.
    Edit_numer->setText(TfrmDodaj::NumerSeryjnyDysku(path));
}

void TForm_dodaj_pelna::refuse(const QString& message, QWidget* focus)
{
    platform::showMessage(message);
    focus->setFocus();
}

void TForm_dodaj_pelna::button_dodajClick()
{
    if (Edit_opis->text().isEmpty())
        return refuse(QStringLiteral("Proszę podać opis płyty"), Edit_opis);
    if (Edit_tytul->text().isEmpty())
        return refuse(QStringLiteral("Proszę wpisać tytuł gry"), Edit_tytul);
    if (Edit_instalacja->text().isEmpty())
        return refuse(QStringLiteral("Proszę wybrać plik instalujący grę"), Button_przegladaj);
    if (Memo_opis->toPlainText().isEmpty())
        return refuse(QStringLiteral("Proszę opisać grę"), Memo_opis);
    // Checked after the emptiness tests, so an empty path is reported as missing rather than as
    // not on a CD-ROM.
    if (!isOnCdRomDrive(Edit_instalacja->text()))
        return refuse(notOnCdRomMessage, Edit_instalacja);
    // The catalogue is opened before a writer is made over it; a serial already known stops here,
    // before anything is written.
    frmBazaDanych->OtworzBaze();
    DiscWriter writer(*frmBazaDanych);
    if (writer.serialIsKnown(Edit_numer->text())) {
        platform::showMessage(QStringLiteral("Ta płyta jest już w bazie"));
        return;
    }

    // Up to the first line break, however the box wraps it; a first line left blank by a paste
    // is stored as the catalogue's "." rather than as an empty text.
    const QString firstLine = Memo_opis->toPlainText().section(u'\n', 0, 0);
    const ProgramRecord game { Edit_tytul->text(), firstLine.isEmpty() ? QStringLiteral(".") : firstLine,
        Edit_instalacja->text().mid(2), QStringLiteral(".") };
    // The warning is only shown; the add goes on after it.
    if (const std::optional<QString> warning = writer.uniquenessWarning())
        platform::showMessage(*warning);
    // On a refusal the fields keep their text, so the user can mend them and press "Dodaj" again.
    if (const std::optional<QString> refusal
        = addRefusal(writer.add(Edit_opis->text(), Edit_numer->text(), { game }))) {
        platform::showMessage(*refusal);
        return;
    }

    // The fields are cleared only after a successful add, the serial with them, so the next disc
    // needs its own "Przeglądaj".
    platform::showMessage(QStringLiteral("Dane zostały dodane do bazy"));
    Edit_opis->clear();
    Edit_numer->clear();
    Memo_opis->clear();
    Edit_tytul->clear();
    Edit_instalacja->clear();
    // The search window rereads its discs so that the new one can be chosen there at once.
    frmSzukaj->WypelnijListePlyt();
}

void TForm_dodaj_pelna::Button_wyjdzClick()
{
    close();
}
