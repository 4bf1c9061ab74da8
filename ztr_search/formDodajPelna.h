// The add-full-game window: a disc that holds one full game and no menu is described by hand, its
// installer chosen in a file dialog, whose drive gives the disc's serial, and stored with "Dodaj"
// as a disc of one program. The writing is DiscWriter's; this window checks its fields in order
// and sends the focus to the first that is missing.
#pragma once

#include "platform/Dialogs.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TForm_dodaj_pelna : public QDialog {
    Q_OBJECT
public:
    explicit TForm_dodaj_pelna(QWidget* parent = nullptr);
    ~TForm_dodaj_pelna() override;

    QLabel* Label1 = nullptr;
    QLineEdit* Edit_opis = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Edit_numer = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Edit_tytul = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Edit_instalacja = nullptr;
    QPushButton* Button_przegladaj = nullptr;
    QLabel* Label5 = nullptr;
    QPlainTextEdit* Memo_opis = nullptr;
    QPushButton* button_dodaj = nullptr;
    QPushButton* Button_wyjdz = nullptr;
    platform::FileDialogOptions OpenDialog1;

public slots:
    void Button_przegladajClick();
    void button_dodajClick();
    void Button_wyjdzClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Shows why the game cannot be added and puts the focus where the user can mend it.
    void refuse(const QString& message, QWidget* focus);
};

extern TForm_dodaj_pelna* Form_dodaj_pelna;
