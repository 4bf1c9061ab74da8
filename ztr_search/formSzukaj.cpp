#include "ztr_search/formSzukaj.h"

#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/ErrorReport.h"
#include "platform/Errors.h"
#include "platform/Fonts.h"
#include "platform/Forms.h"
#include "platform/drives/Drives.h"
#include "platform/system/Cursor.h"
#include "platform/system/Help.h"
#include "ztr_search/FmxUtils.h"
#include "ztr_search/catalogue/CatalogueSearch.h"
#include "ztr_search/catalogue/CatalogueText.h"
#include "ztr_search/catalogue/FoundPrograms.h"
#include "ztr_search/catalogue/WielkieLitery.h"
#include "ztr_search/controls/FormControls.h"
#include "ztr_search/controls/LineList.h"
#include "ztr_search/controls/RadioGroup.h"
#include "ztr_search/formBazaDanych.h"
#include "ztr_search/formDodaj.h"
#include "ztr_search/formDodajObrazy.h"
#include "ztr_search/formDodajPelna.h"
#include "ztr_search/formInformacje.h"
#include "ztr_search/images/ImageDiscs.h"
#include "ztr_search/images/InstallSource.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <memory>

TfrmSzukaj* frmSzukaj = nullptr;

namespace {

constexpr int minimumOuterWidth = 370;
constexpr int minimumClientHeight = 360;
// The discs read at start between two events: a few milliseconds' work.
constexpr int discSlice = 2048;

// The style's own popup, placed over the chosen entry, is as wide as the widest entry and is
// measured entry by entry each time it opens.
class DropDownListStyle : public QProxyStyle {
public:
    int styleHint(
        StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

struct DiscEntry {
    QString name;
    int id;
};

// The discs of the choice box, held as they were read: tens of thousands of separate items
// would cost more to make than the whole list is worth.
class DiscListModel : public QAbstractListModel {
public:
    DiscListModel(std::vector<DiscEntry> discs, QObject* parent)
        : QAbstractListModel(parent)
        , discs_(std::move(discs))
    {
    }
    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(discs_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount({}))
            return {};
        const DiscEntry& disc = discs_[static_cast<std::size_t>(index.row())];
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return disc.name;
        if (role == Qt::UserRole)
            return disc.id;
        return {};
    }

private:
    std::vector<DiscEntry> discs_;
};

// Replaces the box's entries, with no choice made.
void setDiscs(QComboBox* box, std::vector<DiscEntry> discs)
{
    // The box deletes the model it replaces, as it is the box's child.
    box->setModel(new DiscListModel(std::move(discs), box));
    box->setCurrentIndex(-1);
}

} // namespace

TfrmSzukaj::TfrmSzukaj(QWidget* parent)
    : QMainWindow(parent)
{
    frmSzukaj = this;
    setWindowTitle(QStringLiteral("Zintra Search"));
    setFont(platform::defaultWindowFont());
    buildMenu();
    buildControls();
    connectHandlers();
    // The outer size of 524 by 414 is the client area with the menu bar and a window frame.
    resize(516, 365 + MainMenu1->sizeHint().height());
    // Image files and folders dropped on the window open the window that adds them.
    setAcceptDrops(true);
    FormCreate();
}

TfrmSzukaj::~TfrmSzukaj()
{
    if (frmSzukaj == this)
        frmSzukaj = nullptr;
}

void TfrmSzukaj::buildMenu()
{
    MainMenu1 = menuBar();
    Plik1 = MainMenu1->addMenu(QStringLiteral("Plik"));
    Dodajpyt1 = Plik1->addAction(QStringLiteral("Dodaj płytę"));
    Dodajpytzpengr1 = Plik1->addAction(QStringLiteral("Dodaj płytę z pełną grą"));
    Dodajpytyzobrazow1 = Plik1->addAction(QStringLiteral("Dodaj płyty z obrazów…"));
    Wyjd1 = Plik1->addAction(QStringLiteral("Zamknij"));
    Pomoc1 = MainMenu1->addMenu(QStringLiteral("Pomoc"));
    Pomoc2 = Pomoc1->addAction(QStringLiteral("Pomoc"));
    Oprogramie1 = Pomoc1->addAction(QStringLiteral("O programie"));
}

void TfrmSzukaj::buildControls()
{
    client = new QWidget(this);
    setCentralWidget(client);
    client->installEventFilter(this);

    Bevel1 = placedTopLine(client, { 0, 0, 511, 11 });

    RadioGroup_operacja = new RadioGroup(QStringLiteral("Operacja"),
        { QStringLiteral("Szukaj programu według nazwy"), QStringLiteral("Wyświetl informacje o płycie") }, 2, client);
    RadioGroup_operacja->setGeometry(10, 10, 491, 41);
    RadioGroup_operacja->setItemIndex(0);
    RadioGroup_operacja->setToolTip(
        QStringLiteral("Wyszukiwanie programu według nazwy lub oglądanie zawartości całej płyty"));

    Label_szukany = placedLabel(QStringLiteral("Podaj nazwę"), client, 10, 70);
    Edit_tytul = new QLineEdit(client);
    Edit_tytul->setGeometry(110, 70, 120, 21);
    Edit_tytul->setToolTip(QStringLiteral("Szukany wyraz. Po wpisaniu naciśnij klawisz Enter lub przycisk Szukaj"));
    Edit_tytul->installEventFilter(this);
    button_szukaj = placedButton(
        QStringLiteral("Szukaj"), QStringLiteral("Naciśnij by znaleźć programy"), client, { 250, 68, 100, 25 });

    Label_wyswietl = placedLabel(QStringLiteral("Wybierz płytę"), client, 10, 70);
    Label_wyswietl->hide();
    cmbListaPlyt = new QComboBox(client);
    cmbListaPlyt->setEditable(false);
    // A list that drops down below the box, as many entries high as fit, with rows of one height:
    // opening it then measures neither the height nor the width of every disc's name.
    auto* dropDown = new DropDownListStyle;
    dropDown->setParent(cmbListaPlyt);
    cmbListaPlyt->setStyle(dropDown);
    auto* discView = new QListView(cmbListaPlyt);
    discView->setUniformItemSizes(true);
    cmbListaPlyt->setView(discView);
    cmbListaPlyt->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbListaPlyt->setGeometry(110, 70, 241, 21);
    cmbListaPlyt->setToolTip(QStringLiteral("Wybór całej płyty"));
    cmbListaPlyt->hide();

    Label2 = placedLabel(QStringLiteral("Znalezione programy"), client, 10, 100);
    ListBox1 = new LineList(client);
    ListBox1->setGeometry(10, 120, 491, 121);
    ListBox1->setItemHeight(15);
    ListBox1->setToolTip(QStringLiteral("Lista znalezionych programów"));

    Label3 = placedLabel(QStringLiteral("Opis wybranego programu"), client, 10, 250);
    memo1 = new QPlainTextEdit(client);
    memo1->setGeometry(10, 270, 491, 50);
    memo1->setReadOnly(true);
    memo1->setFocusPolicy(Qt::NoFocus);
    memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QPalette memoColours = memo1->palette();
    memoColours.setBrush(QPalette::Base, memoColours.button());
    memo1->setPalette(memoColours);
    memo1->setToolTip(QStringLiteral("Dokładny opis wybranego programu"));

    Button_instaluj = placedButton(QStringLiteral("Instaluj program"), QStringLiteral("Instalacja wybranego programu"),
        client, { 10, 330, 101, 25 });
    Button_instaluj->setEnabled(false);
    Button_wyjdz = placedButton(
        QStringLiteral("Zamknij"), QStringLiteral("Powrót do systemu operacyjnego"), client, { 430, 330, 75, 25 });

    setTabOrder(Edit_tytul, button_szukaj);
    setTabOrder(button_szukaj, cmbListaPlyt);
    setTabOrder(cmbListaPlyt, ListBox1);
    setTabOrder(ListBox1, Button_instaluj);
    setTabOrder(Button_instaluj, Button_wyjdz);
    setTabOrder(Button_wyjdz, RadioGroup_operacja);
}

void TfrmSzukaj::connectHandlers()
{
    using platform::connectGuarded;
    connectGuarded(button_szukaj, &QPushButton::clicked, this, &TfrmSzukaj::button_szukajClick);
    connectGuarded(cmbListaPlyt, &QComboBox::activated, this, &TfrmSzukaj::cmbListaPlytChange);
    connectGuarded(ListBox1, &LineList::lineClicked, this, &TfrmSzukaj::ListBox1Click);
    connectGuarded(memo1, &QPlainTextEdit::textChanged, this, &TfrmSzukaj::memo1Change);
    connectGuarded(RadioGroup_operacja, &RadioGroup::Click, this, &TfrmSzukaj::RadioGroup_operacjaClick);
    connectGuarded(Dodajpyt1, &QAction::triggered, this, &TfrmSzukaj::Dodajpyt1Click);
    connectGuarded(Dodajpytzpengr1, &QAction::triggered, this, &TfrmSzukaj::Dodajpytzpengr1Click);
    connectGuarded(Dodajpytyzobrazow1, &QAction::triggered, this, &TfrmSzukaj::Dodajpytyzobrazow1Click);
    connectGuarded(Wyjd1, &QAction::triggered, this, &TfrmSzukaj::Wyjd1Click);
    connectGuarded(Pomoc2, &QAction::triggered, this, &TfrmSzukaj::Pomoc2Click);
    connectGuarded(Oprogramie1, &QAction::triggered, this, &TfrmSzukaj::Oprogramie1Click);
    connectGuarded(Button_wyjdz, &QPushButton::clicked, this, &TfrmSzukaj::Button_wyjdzClick);
    connectGuarded(Button_instaluj, &QPushButton::clicked, this, &TfrmSzukaj::Button_instalujClick);
}

bool TfrmSzukaj::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == client && event->type() == QEvent::Resize) {
        platform::runGuarded([this] { FormResize(); });
    } else if (watched == Edit_tytul && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter || !key->text().isEmpty()) {
            const QChar typed = enter ? QChar(13) : key->text().at(0);
            platform::runGuarded([this, typed] { Edit_tytulKeyPress(typed); });
        }
    } else if (watched == Edit_tytul && event->type() == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            platform::runGuarded([this] { Edit_tytulClick(); });
    }
    // The field still gets every key and click it is sent.
    return QMainWindow::eventFilter(watched, event);
}

struct TfrmSzukaj::DiscListReading {
    std::vector<DiscEntry> entries;
    QStringList names;
    std::vector<std::size_t> order;
    std::unique_ptr<platform::Query> reader;
};

void TfrmSzukaj::fillDiscListOncePainted()
{
    discListPending_ = true;
    const int generation = ++discListGeneration_;
    discListReading_.reset();
    platform::afterFirstPaint(this, this, [this, generation] { readDiscSlice(generation); });
}

void TfrmSzukaj::readDiscSlice(int generation)
{
    if (generation != discListGeneration_ || !discListPending_)
        return;
    platform::runGuarded([this, generation] {
        try {
            if (!discListReading_) {
                discListReading_ = std::make_shared<DiscListReading>();
                discListReading_->reader = std::make_unique<platform::Query>(frmBazaDanych->DatabaseZtr);
                setDiscs(cmbListaPlyt, {});
            }
            DiscListReading& reading = *discListReading_;
            // Each slice is a statement of its own, read whole: a statement left open between events
            // would lose its rows on a server to the first search the user starts meanwhile, and
            // hold a read lock on a catalogue file. Whole rows make the order, so that a disc whose
            // id repeats is neither lost nor listed twice between two slices.
            platform::Query& reader = *reading.reader;
            reader.close();
            reader.clearSql();
            reader.addSql(QStringLiteral("select id_plyty, nazwa_plyty from t_plyty order by id_plyty, nazwa_plyty, "
                                         "numer_seryjny limit %1 offset ?")
                              .arg(discSlice));
            reader.addBindValue(qint64(reading.entries.size()));
            reader.open();
            const std::size_t before = reading.entries.size();
            for (; !reader.eof(); reader.next())
                reading.entries.push_back({ reader.value(1).toString(), reader.value(0).toInt() });
            reader.close();
            if (reading.entries.size() - before == std::size_t(discSlice)) {
                QTimer::singleShot(0, this, [this, generation] { readDiscSlice(generation); });
                return;
            }
            // Let go here: the sorting thread must not be the one that ends a query of this thread.
            reading.reader.reset();
            reading.names.reserve(qsizetype(reading.entries.size()));
            for (const DiscEntry& entry : reading.entries)
                reading.names << entry.name;
            // The collation keys are most of the cost: they are made away from the window's thread.
            const std::shared_ptr<DiscListReading> sorting = discListReading_;
            const QPointer<TfrmSzukaj> window(this);
            QThreadPool::globalInstance()->start([sorting, window, generation] {
                sorting->order = polishOrder(sorting->names);
                QMetaObject::invokeMethod(
                    qApp,
                    [sorting, window, generation] {
                        if (window && window->discListReading_ == sorting)
                            window->discListSorted(generation);
                    },
                    Qt::QueuedConnection);
            });
        } catch (const platform::DatabaseError&) {
            discListReading_.reset();
            discListPending_ = false;
            platform::showMessage(QStringLiteral("Błąd BDE"));
        }
    });
}

void TfrmSzukaj::discListSorted(int generation)
{
    if (generation != discListGeneration_ || !discListPending_ || !discListReading_)
        return;
    DiscListReading& reading = *discListReading_;
    std::vector<DiscEntry> sorted;
    sorted.reserve(reading.entries.size());
    for (const std::size_t index : reading.order)
        sorted.push_back(std::move(reading.entries[index]));
    discListReading_.reset();
    discListPending_ = false;
    setDiscs(cmbListaPlyt, std::move(sorted));
}

void TfrmSzukaj::FormCreate()
{
    Label_wyswietl->move(10, 70);
    cmbListaPlyt->move(110, 70);
    ZnajdzNapedyCD();
}

void TfrmSzukaj::ZnajdzNapedyCD()
{
    napedyCD_.clear();
    const platform::DriveMap drives = platform::DriveMap::current();
    for (char16_t letter = u'C'; letter <= u'Z'; ++letter)
        if (drives.type(QChar(letter)) == platform::DriveType::CdRom)
            napedyCD_ += QChar(letter);
}

void TfrmSzukaj::FormResize()
{
    // The lower bound on width is on the outer width, the one on height on the client height.
    // The window springs back once the resize under way has finished laying out the client area.
    QSize wanted = size();
    if (frameGeometry().width() < minimumOuterWidth)
        wanted.setWidth(minimumOuterWidth - (frameGeometry().width() - width()));
    if (client->height() < minimumClientHeight)
        wanted.setHeight(height() + minimumClientHeight - client->height());
    if (wanted != size())
        QTimer::singleShot(0, this, [this, wanted] { resize(wanted); });

    const int cw = client->width();
    const int ch = client->height();
    Bevel1->resize(cw, Bevel1->height());
    RadioGroup_operacja->resize(cw - 18, RadioGroup_operacja->height());
    ListBox1->resize(cw - 18, ch - 250);
    memo1->resize(cw - 18, memo1->height());
    Label3->move(Label3->x(), ch - 115);
    memo1->move(memo1->x(), ch - 95);
    Button_instaluj->move(Button_instaluj->x(), ch - 35);
    Button_wyjdz->move(cw - 83, ch - 35);
}

QString TfrmSzukaj::WielkieLitery(const QString& text)
{
    return ::WielkieLitery(text);
}

QStringList TfrmSzukaj::resultLines(platform::Query& query)
{
    const ResultLineColumns columns(query);
    QStringList lines { QString() };
    for (; !query.eof(); query.next())
        lines << columns.line();
    lines.first() = summaryLine(lines.size() - 1);
    return lines;
}

void TfrmSzukaj::button_szukajClick()
{
    const platform::BusyCursor busy;
    const QString word = WielkieLitery(Edit_tytul->text());
    if (!linesReader_)
        linesReader_ = std::make_shared<platform::Query>(frmBazaDanych->DatabaseZtr);
    const auto found
        = std::make_shared<FoundPrograms>(*frmBazaDanych->qryztr, linesReader_, *frmBazaDanych->DatabaseZtr, word);
    // The description of a line from the previous result must not outlive that result. An empty
    // one is left alone: clearing it anew lays out its document again for nothing.
    if (!memo1->document()->isEmpty())
        memo1->clear();
    ListBox1->setLines(found->lineCount(), [found](qsizetype index) { return found->line(index); });
    Edit_tytul->setSelection(0, static_cast<int>(Edit_tytul->text().size()));
}

void TfrmSzukaj::Edit_tytulKeyPress(QChar key)
{
    if (key == QChar(13))
        button_szukajClick();
}

void TfrmSzukaj::Edit_tytulClick()
{
    Edit_tytul->selectAll();
}

void TfrmSzukaj::cmbListaPlytChange()
{
    const int chosen = cmbListaPlyt->currentIndex();
    if (chosen < 0)
        return;
    const int discId = cmbListaPlyt->itemData(chosen).toInt();
    const platform::BusyCursor busy;
    platform::Query& query = *frmBazaDanych->qryztr;
    prepareDiscListing(query, discId);
    query.open();
    const QStringList lines = resultLines(query);
    memo1->clear();
    ListBox1->setLines(lines);
}

void TfrmSzukaj::WypelnijListePlyt()
{
    discListPending_ = false;
    ++discListGeneration_;
    discListReading_.reset();
    platform::Table& discs = *frmBazaDanych->tblplyty;
    // Opening stands at the table's first row; a table open already starts again from it.
    if (discs.active())
        discs.first();
    else
        discs.open();
    setDiscs(cmbListaPlyt, {});

    std::vector<DiscEntry> entries;
    entries.reserve(static_cast<std::size_t>(std::max(discs.recordCount(), 0)));
    const int name = discs.fieldIndex(QStringLiteral("nazwa_plyty"));
    const int id = discs.fieldIndex(QStringLiteral("id_plyty"));
    if (name < 0 || id < 0)
        discs.fieldByName(name < 0 ? QStringLiteral("nazwa_plyty") : QStringLiteral("id_plyty"));
    for (int row = 0; row < discs.recordCount() && !discs.eof(); ++row, discs.next())
        entries.push_back({ discs.value(name).toString(), discs.value(id).toInt() });

    QStringList names;
    names.reserve(static_cast<qsizetype>(entries.size()));
    for (const DiscEntry& entry : entries)
        names << entry.name;
    std::vector<DiscEntry> sorted;
    sorted.reserve(entries.size());
    for (const std::size_t index : polishOrder(names))
        sorted.push_back(std::move(entries[index]));

    setDiscs(cmbListaPlyt, std::move(sorted));
}

void TfrmSzukaj::ListBox1Click()
{
    memo1->clear();
    const int selected = ListBox1->itemIndex();
    if (selected < 0)
        return;
    const QString line = ListBox1->line(selected);
    if (isSummaryLine(line))
        return;
    memo1->setPlainText(line);
}

void TfrmSzukaj::memo1Change()
{
    Button_instaluj->setEnabled(!memo1->document()->isEmpty());
}

void TfrmSzukaj::RadioGroup_operacjaClick()
{
    memo1->clear();
    const bool byName = RadioGroup_operacja->itemIndex() == 0;
    Label_wyswietl->setVisible(!byName);
    cmbListaPlyt->setVisible(!byName);
    Label_szukany->setVisible(byName);
    Edit_tytul->setVisible(byName);
    button_szukaj->setVisible(byName);
}

void TfrmSzukaj::Dodajpyt1Click()
{
    // A fresh window each time, released as soon as it has closed.
    const auto window = std::make_unique<TfrmDodaj>(this);
    window->exec();
}

void TfrmSzukaj::Dodajpytzpengr1Click()
{
    const auto window = std::make_unique<TForm_dodaj_pelna>(this);
    window->exec();
}

void TfrmSzukaj::Dodajpytyzobrazow1Click()
{
    openImageWindow({});
}

void TfrmSzukaj::openImageWindow(const QStringList& filesAndFolders)
{
    const auto window = std::make_unique<TfrmDodajObrazy>(this);
    if (!filesAndFolders.isEmpty())
        window->DodajSciezki(filesAndFolders);
    window->exec();
}

void TfrmSzukaj::dragEnterEvent(QDragEnterEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!urls.isEmpty() && std::all_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); }))
        event->acceptProposedAction();
}

void TfrmSzukaj::dropEvent(QDropEvent* event)
{
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        paths << url.toLocalFile();
    event->acceptProposedAction();
    // Opened after the drop has ended: the program the files came from waits for its end.
    QTimer::singleShot(0, this, [this, paths] { platform::runGuarded([this, &paths] { openImageWindow(paths); }); });
}

void TfrmSzukaj::Wyjd1Click()
{
    platform::Application::terminate();
}

void TfrmSzukaj::Pomoc2Click()
{
    platform::showHelpContents(this, platform::Application::helpFile());
}

void TfrmSzukaj::Oprogramie1Click()
{
    auto* window = new TfrmInformacje(this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->exec();
}

void TfrmSzukaj::Button_wyjdzClick()
{
    platform::Application::terminate();
}

void TfrmSzukaj::Button_instalujClick()
{
    // With no line selected, the line whose description is shown is the one the user chose.
    const int selected = ListBox1->itemIndex();
    const QString line = selected >= 0 ? ListBox1->line(selected) : memo1->toPlainText();
    if (line.isEmpty()) {
        platform::showMessage(QStringLiteral("Nie wybrano programu."));
        return;
    }
    const std::optional<QString> installPath = installPathOfLine(line);
    const std::optional<QString> discName = discNameOfLine(line);
    if (!installPath || !discName) {
        platform::showMessage(QStringLiteral("Wybrany wiersz nie zawiera ścieżki instalacji i nazwy płyty."));
        return;
    }
    // Read at each press: a disc put in since the start has its folder now.
    const platform::DriveMap drives = platform::DriveMap::current();
    const QStringList serials = frmBazaDanych ? discSerials(*frmBazaDanych, *discName) : QStringList();
    const InstallerSearch search = findInstaller(drives, NapedyCD(), *installPath, serials, rememberedImageFolders());
    if (!search.found) {
        QString text = QStringLiteral("Proszę włożyć płytę: ") + *discName;
        if (!search.whyNotFromImage.isEmpty())
            text += u'\r' + search.whyNotFromImage;
        platform::showMessage(text);
        return;
    }
    // A file nothing can start is said, not passed over: after a press that shows nothing, the
    // user cannot tell a missing handler from an installer that is still loading.
    if (!ShellStartFile(search.found->localPath, QString(), search.found->root, SW_SHOW))
        platform::showMessage(QStringLiteral("Nie udało się uruchomić pliku: %1").arg(search.found->localPath));
}
