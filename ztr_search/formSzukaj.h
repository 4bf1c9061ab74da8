// The search window, the main window of ztr_search: finds programs by a word in five fields or
// lists the programs of one disc, shows the chosen line, and knows the computer's CD-ROM drives.
// The statements run through the database holder; the line texts come from CatalogueText.
#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <memory>

class LineList;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class RadioGroup;

namespace platform {
class Query;
}

class TfrmSzukaj : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmSzukaj(QWidget* parent = nullptr);
    ~TfrmSzukaj() override;

    QMenuBar* MainMenu1 = nullptr;
    QMenu* Plik1 = nullptr;
    QAction* Dodajpyt1 = nullptr;
    QAction* Dodajpytzpengr1 = nullptr;
    QAction* Dodajpytyzobrazow1 = nullptr;
    QAction* Wyjd1 = nullptr;
    QMenu* Pomoc1 = nullptr;
    QAction* Pomoc2 = nullptr;
    QAction* Oprogramie1 = nullptr;

    QWidget* client = nullptr; // the client area the layout is measured in
    QFrame* Bevel1 = nullptr;
    RadioGroup* RadioGroup_operacja = nullptr;
    QLabel* Label_szukany = nullptr;
    QLineEdit* Edit_tytul = nullptr;
    QPushButton* button_szukaj = nullptr;
    QLabel* Label_wyswietl = nullptr;
    QComboBox* cmbListaPlyt = nullptr;
    QLabel* Label2 = nullptr;
    LineList* ListBox1 = nullptr;
    QLabel* Label3 = nullptr;
    QPlainTextEdit* memo1 = nullptr;
    QPushButton* Button_instaluj = nullptr;
    QPushButton* Button_wyjdz = nullptr;

    // The CD-ROM drive letters, C to Z, found when the window was created.
    const QString& NapedyCD() const { return napedyCD_; }

    // Refills the disc choice box from the catalogue, sorted, with no choice made.
    void WypelnijListePlyt();
    // Fills the box once the window has been painted for the first time, so that reading and
    // sorting tens of thousands of discs does not hold back the window's appearance: the discs are
    // read a slice at a time between other events, and sorted on a thread of their own, so that
    // a key pressed meanwhile is answered at once. A failed read says "Błąd BDE", as a failed
    // start does. A refill meanwhile takes its place.
    void fillDiscListOncePainted();
    bool discListPending() const { return discListPending_; }

public slots:
    void FormCreate();
    void FormResize();
    void button_szukajClick();
    void Edit_tytulKeyPress(QChar key);
    void Edit_tytulClick();
    void cmbListaPlytChange();
    void ListBox1Click();
    void memo1Change();
    void RadioGroup_operacjaClick();
    void Dodajpyt1Click();
    void Dodajpytzpengr1Click();
    void Dodajpytyzobrazow1Click();
    // Opens the window that adds discs from images, modal, with these files and folders listed.
    void openImageWindow(const QStringList& filesAndFolders);
    void Wyjd1Click();
    void Pomoc2Click();
    void Oprogramie1Click();
    void Button_wyjdzClick();
    void Button_instalujClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildMenu();
    void buildControls();
    void connectHandlers();
    void ZnajdzNapedyCD();
    static QString WielkieLitery(const QString& text);
    // The result lines of the open query: the summary line, then one line per row.
    static QStringList resultLines(platform::Query& query);

    struct DiscListReading;
    // One slice of the reading that fillDiscListOncePainted started as `generation`.
    void readDiscSlice(int generation);
    void discListSorted(int generation);

    QString napedyCD_;
    bool discListPending_ = false;
    int discListGeneration_ = 0; // a refill or a new reading makes the one under way stale
    std::shared_ptr<DiscListReading> discListReading_;
    // Reads the lines each result shows, kept from one search to the next so that the statements
    // it reads them with stay prepared.
    std::shared_ptr<platform::Query> linesReader_;
};

extern TfrmSzukaj* frmSzukaj;
