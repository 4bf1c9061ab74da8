/*
 * Gives the console's five windows Polish accessible names and descriptions for assistive
 * technology, and keeps the text screen's description equal to its newest line. describeMainWindow
 * also installs, once per process, an observer that fills that description in when a screen reader
 * becomes active. Until then announceNewLine does nothing, so the observer makes up for the lines
 * it skipped. Both build the text with newLineDescription, and announceNewLine compares against
 * that exact text to decide whether it must send the change event itself. turtleDescription turns
 * a turtle's position, heading and pen state into the canvas's description.
 */
#include "kavrino/ConsoleAccessibility.h"

#include "kavrino/Unit1.h"
#include "kavrino/Unit2.h"
#include "kavrino/Unit3.h"
#include "kavrino/Unit4.h"
#include "kavrino/Unit5.h"
#include "kavrino/console/Turtle.h"

#include <QAccessible>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace kavrino {

namespace {

// Shared by the observer and announceNewLine so that both produce the same string for the same
// line; announceNewLine's equality check relies on that.
QString newLineDescription(const QString& line)
{
    return QStringLiteral("Nowy wiersz: ") + line;
}

// When a screen reader starts listening, the text screen tells the newest line it already has.
class TextScreenRefresh : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override
    {
        // Form1 can still be null when the observer fires, and an empty text screen has no line to
        // tell, so both cases leave the description as it is; otherwise the last row is the newest
        // line.
        if (active && Form1 && Form1->ListBox1->count() > 0)
            Form1->ListBox1->setAccessibleDescription(
                newLineDescription(Form1->ListBox1->item(Form1->ListBox1->count() - 1)));
    }
};

// Sets the name and the description together; controls that get only a description keep their own
// name.
void describe(QWidget* widget, const QString& name, const QString& description)
{
    widget->setAccessibleName(name);
    widget->setAccessibleDescription(description);
}

} // namespace

// The canvas starts with the current state of its turtle as its description, so a reader hears
// position, heading and pen right away.
void describeMainWindow(TForm1& form)
{
    describe(form.Zolw1, QStringLiteral("Ekran graficzny"), turtleDescription(*form.Zolw1));
    // Static so the observer outlives every call and stays registered for the whole run.
    static TextScreenRefresh refresh;
    // The lambda runs once, during the static's initialisation, so calling describeMainWindow
    // again never installs the observer a second time.
    static const bool observing = [] {
        QAccessible::installActivationObserver(&refresh);
        return true;
    }();
    Q_UNUSED(observing);
    // While a reader listens, the text screen's description is its newest line (announceNewLine).
    describe(form.ListBox1, QStringLiteral("Ekran tekstowy"), QStringLiteral("Odpowiedzi konsoli, wiersz po wierszu."));
    // The inner viewport gets its own name, so a reader that lands on it rather than on the list
    // still hears what it holds.
    describe(form.ListBox1->viewport(), QStringLiteral("Wiersze ekranu tekstowego"),
        QStringLiteral("Odpowiedzi konsoli, wiersz po wierszu."));
    describe(form.clientArea(), QStringLiteral("Okno konsoli"),
        QStringLiteral("Ekran graficzny u góry, pod nim ekran tekstowy, wiersz poleceń i przycisk OK!."));
    describe(form.Edit1, QStringLiteral("Wiersz poleceń"),
        QStringLiteral("Wpisz polecenie lub odpowiedź na pytanie i naciśnij Enter. Strzałki w górę i w dół "
                       "przywołują wpisane wcześniej wiersze."));
    describe(form.Button1, QStringLiteral("OK!"), QStringLiteral("Wykonuje polecenie z wiersza poleceń."));
    describe(form.Image1, QStringLiteral("Tło panelu"), QStringLiteral("Szare tło dolnej części okna."));
    describe(form.Label1, QStringLiteral("Kavrino"), QStringLiteral("Nazwa programu."));
    describe(form.Label2, QStringLiteral("Pusta etykieta"), QStringLiteral("Etykieta bez tekstu."));
    describe(form.Label3, QStringLiteral("Autor:"), QStringLiteral("Kliknięcie pokazuje okno o programie."));
    describe(form.Label4, QStringLiteral("Kwintel"), QStringLiteral("Kliknięcie pokazuje okno o programie."));
    // Only a description: these labels' texts change, and their text stays their name, so what
    // they show is what is read.
    form.Label5->setAccessibleDescription(QStringLiteral("Zegar: aktualna godzina."));
    form.Label6->setAccessibleDescription(QStringLiteral("Tekst wypisany poleceniem pisztekst w miejscu żółwia."));
    const QString turtlePicture = QStringLiteral("Obrazek żółwia");
    // All four turtle pictures share one name and differ only in the heading given in their
    // descriptions.
    describe(form.Image2, turtlePicture, QStringLiteral("Żółw zwrócony w górę."));
    describe(form.Image3, turtlePicture, QStringLiteral("Żółw zwrócony w prawo."));
    describe(form.Image4, turtlePicture, QStringLiteral("Żółw zwrócony w dół."));
    describe(form.Image5, turtlePicture, QStringLiteral("Żółw zwrócony w lewo."));
    describe(form.MainMenu1, QStringLiteral("Menu główne"), QStringLiteral("Menu Plik i Pomoc."));
    form.setAccessibleDescription(
        QStringLiteral("Konsola grafiki żółwia: ekran graficzny, ekran tekstowy i wiersz poleceń."));
}

void describeAboutBox(TAboutBox& form)
{
    describe(form.Panel1, QStringLiteral("Informacje o programie"), QStringLiteral("Nazwa, autor i ikona programu."));
    describe(form.ProgramIcon, QStringLiteral("Ikona programu"), QStringLiteral("Żółw, znak programu Kavrino."));
    form.ProductName->setAccessibleDescription(QStringLiteral("Nazwa programu."));
    describe(form.Version, QStringLiteral("Wersja"), QStringLiteral("Pusta etykieta wersji."));
    form.Copyright->setAccessibleDescription(QStringLiteral("Autor programu."));
    describe(form.Comments, QStringLiteral("Uwagi"), QStringLiteral("Pusta etykieta uwag."));
    form.OKButton->setAccessibleDescription(QStringLiteral("Zamyka okno o programie."));
}

void describeReference(TForm3& form)
{
    // These five captions share a single description.
    for (platform::Label* label : { form.Label1, form.Label2, form.Label3, form.Label4, form.Label8 })
        label->setAccessibleDescription(QStringLiteral("Podpis pola spisu procedur."));
    describe(form.ComboBox1, QStringLiteral("Wybierz procedurę"),
        QStringLiteral("Lista poleceń; wybrane polecenie jest opisane poniżej."));

    form.Label5->setAccessibleDescription(QStringLiteral("Nazwa wybranej procedury."));
    form.Label6->setAccessibleDescription(QStringLiteral("Sposób zapisu wybranej procedury."));
    form.Label7->setAccessibleDescription(QStringLiteral("Parametry wybranej procedury."));
    describe(
        form.ListBox1, QStringLiteral("Opis procedury"), QStringLiteral("Opis wybranej procedury, wiersz po wierszu."));
    form.Label9->setAccessibleDescription(QStringLiteral("Kliknięcie pokazuje okno o programie."));
    form.Button1->setAccessibleDescription(QStringLiteral("Zamyka spis procedur."));
}

void describeTextEditor(TForm4& form)
{
    describe(form.MainMenu1, QStringLiteral("Menu edytora"), QStringLiteral("Menu Plik edytora tekstu."));
    describe(form.Memo1, QStringLiteral("Tekst"),
        QStringLiteral("Tekst edytora. W oknie Kavrino Plik, Wykonaj tekst edytora wykonuje go jako polecenia."));
    form.Label2->setAccessibleDescription(QStringLiteral("Podpis pola wielkości czcionki."));
    describe(
        form.ComboBox1, QStringLiteral("Wielkość czcionki"), QStringLiteral("Wielkość czcionki tekstu w punktach."));
    form.Button1->setAccessibleDescription(QStringLiteral("Otwiera okno wyboru czcionki."));
    form.Label1->setAccessibleDescription(QStringLiteral("Podpis autora."));
    // The memo's parent widget is described as the whole editor window around the text.
    describe(form.Memo1->parentWidget(), QStringLiteral("Okno edytora"),
        QStringLiteral("Tekst, a nad nim wielkość czcionki i przycisk zmiany czcionki."));
    // The memo's viewport is named as well, for a reader that reaches the scrolled area directly.
    describe(form.Memo1->viewport(), QStringLiteral("Wiersze tekstu"), QStringLiteral("Obszar tekstu edytora."));
}

void describePrintProgress(TOKBottomDlg& form)
{
    describe(form.Bevel1, QStringLiteral("Ramka"), QStringLiteral("Ramka wokół postępu drukowania."));
    form.Label1->setAccessibleDescription(QStringLiteral("Stan drukowania."));
    describe(form.ProgressBar1, QStringLiteral("Postęp drukowania"), QStringLiteral("Jak daleko zaszło drukowanie."));
    describe(
        form.Animate1, QStringLiteral("Animacja drukowania"), QStringLiteral("Ruchomy obrazek w czasie drukowania."));
    form.OKBtn->setAccessibleDescription(QStringLiteral("Przerywa drukowanie."));
}

void announceNewLine(QWidget& textScreen, const QString& line)
{
    // Without assistive technology nobody hears it, and a program run at once adds lines by the
    // thousand: the line waits in the text screen until a reader comes (see TextScreenRefresh).
    if (!QAccessible::isActive())
        return;
    // The description is the line, so that a screen reader can read the newest line again; the
    // event goes out for every line, a repeated one too.
    const QString description = newLineDescription(line);
    // When the text differs, the setter reports the change itself, so no further event is needed.
    if (textScreen.accessibleDescription() != description) {
        textScreen.setAccessibleDescription(description);
        return;
    }
    // Reached when the new line equals the previous one: the description is already that text, so
    // the change is reported by hand and the repeated line is still announced.
    QAccessibleEvent event(&textScreen, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

// The pen part reads "opuszczony" when Pisak() is true and "podniesiony" when it is false; the
// three numbers are inserted as Turtle returns them.
QString turtleDescription(const Turtle& turtle)
{
    return QStringLiteral("Żółw: x %1, y %2, kierunek %3, pisak %4")
        .arg(turtle.X())
        .arg(turtle.Y())
        .arg(turtle.Kat())
        .arg(turtle.Pisak() ? QStringLiteral("opuszczony") : QStringLiteral("podniesiony"));
}

} // namespace kavrino
