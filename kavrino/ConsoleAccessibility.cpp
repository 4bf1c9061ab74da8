#include "kavrino/ConsoleAccessibility.h"

#include "kavrino/Unit1.h"
#include "kavrino/console/Turtle.h"

#include <QAccessible>
#include <QMenuBar>

namespace kavrino {

namespace {

void describe(QWidget* widget, const QString& name, const QString& description)
{
    widget->setAccessibleName(name);
    widget->setAccessibleDescription(description);
}

} // namespace

void describeMainWindow(TForm1& form)
{
    describe(form.Zolw1, QStringLiteral("Ekran graficzny"), turtleDescription(*form.Zolw1));
    // The text screen's description is its newest line (announceNewLine), from the greeting on.
    form.ListBox1->setAccessibleName(QStringLiteral("Ekran tekstowy"));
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
    describe(form.Label5, QStringLiteral("Zegar"), QStringLiteral("Aktualna godzina."));
    describe(form.Label6, QStringLiteral("Tekst na ekranie graficznym"),
        QStringLiteral("Tekst wypisany poleceniem pisztekst w miejscu żółwia."));
    const QString turtlePicture = QStringLiteral("Obrazek żółwia");
    describe(form.Image2, turtlePicture, QStringLiteral("Żółw zwrócony w górę."));
    describe(form.Image3, turtlePicture, QStringLiteral("Żółw zwrócony w prawo."));
    describe(form.Image4, turtlePicture, QStringLiteral("Żółw zwrócony w dół."));
    describe(form.Image5, turtlePicture, QStringLiteral("Żółw zwrócony w lewo."));
    describe(form.MainMenu1, QStringLiteral("Menu główne"), QStringLiteral("Menu Plik i Pomoc."));
    form.setAccessibleDescription(
        QStringLiteral("Konsola grafiki żółwia: ekran graficzny, ekran tekstowy i wiersz poleceń."));
}

void announceNewLine(QWidget& textScreen, const QString& line)
{
    // The description is the line, so that a screen reader can read the newest line again; the
    // event goes out for every line, a repeated one too.
    const QString description = QStringLiteral("Nowy wiersz: ") + line;
    if (textScreen.accessibleDescription() != description) {
        textScreen.setAccessibleDescription(description);
        return;
    }
    QAccessibleEvent event(&textScreen, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

QString turtleDescription(const Turtle& turtle)
{
    return QStringLiteral("Żółw: x %1, y %2, kierunek %3, pisak %4")
        .arg(turtle.X())
        .arg(turtle.Y())
        .arg(turtle.Kat())
        .arg(turtle.Pisak() ? QStringLiteral("opuszczony") : QStringLiteral("podniesiony"));
}

} // namespace kavrino
