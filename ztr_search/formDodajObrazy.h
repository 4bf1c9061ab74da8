// The window "Dodaj płyty z obrazów": a shelf of cover disc images, picked as files or as a folder
// (or dropped on the search window), listed with what each holds, and added to the catalogue in
// one action. Images are read on a thread of their own, so that the window answers while a large
// shelf is read; the catalogue is written here, one disc between two events, so that "Przerwij"
// stops between two discs. The reading and adding themselves are ImageDiscs'.
#pragma once

#include "ztr_search/images/ImageDiscs.h"

#include <QDialog>
#include <QMutex>
#include <QStringList>
#include <atomic>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QThread;

class TfrmDodajObrazy : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDodajObrazy(QWidget* parent = nullptr);
    ~TfrmDodajObrazy() override;

    QLabel* Label1 = nullptr;
    QPushButton* Button_pliki = nullptr;
    QPushButton* Button_folder = nullptr;
    QTableWidget* tblObrazy = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* Label_postep = nullptr;
    QPushButton* Button_dodaj = nullptr;
    QPushButton* Button_przerwij = nullptr;
    QPushButton* Button_wyjdz = nullptr;

    enum Column { fileColumn, nameColumn, labelColumn, serialColumn, menuColumn, statusColumn, columnCount };

    // Lists the images of these files and folders (folders with their subfolders), read on the
    // reading thread.
    void DodajSciezki(const QStringList& filesAndFolders);
    // Whether images are being read or discs added.
    bool busy() const;
    // The discs listed, in the table's order.
    const std::vector<ImageDisc>& discs() const { return discs_; }

public slots:
    void Button_plikiClick();
    void Button_folderClick();
    void Button_dodajClick();
    void Button_przerwijClick();
    void Button_wyjdzClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Called by the reading thread: keeps what it read for the user-interface thread.
    void handOver(ImageDisc disc, int done, int total, bool last);
    void takeReadImages();
    void imageRead(const ImageDisc& disc, int done, int total);
    void readingFinished();
    void addNext();
    void addingFinished();
    void showProgress(int done, int total, const QString& what);
    void updateButtons();
    void stopReading();

    std::vector<ImageDisc> discs_;
    QThread* reader_ = nullptr;
    std::atomic<bool> stopReading_ = false;
    // Images read and not yet listed; listed a few at a time, so that a fast reader never keeps
    // the window from the user's input for long.
    struct ReadImage {
        ImageDisc disc;
        int done;
        int total;
    };
    QMutex handedOverMutex_;
    std::vector<ReadImage> handedOver_;
    bool readingDone_ = false;
    bool takeScheduled_ = false;
    // The discs of an add in progress: rows still to add, and what came of those done.
    std::vector<int> toAdd_;
    std::size_t nextToAdd_ = 0;
    bool adding_ = false;
    bool stopAdding_ = false;
    // What was not tried, by why, counted when the add began.
    struct Skipped {
        int known = 0;
        int noMenu = 0;
        int menuErrors = 0;
        int unreadable = 0;
    } skipped_;
    int added_ = 0;
    int known_ = 0;
    QStringList failures_;
    QStringList addedFolders_;
};
