#include "platform/Dialogs.h"

#include "platform/Application.h"
#include "platform/Fonts.h"
#include "platform/Forms.h"
#include "platform/controls/Keys.h"
#include "platform/system/Printer.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace platform {

namespace {

QStringList runFileDialog(
    const FileDialogOptions& options, QFileDialog::AcceptMode mode, QFileDialog::FileMode fileMode)
{
    const DialogOwner owner;
    QFileDialog dialog(owner.window(), options.title);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(fileMode);
    if (!options.filter.isEmpty()) {
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        dialog.setNameFilters(toQtFilter(options.filter).split(QStringLiteral(";;")));
    }
    dialog.setDefaultSuffix(options.defaultExtension);
    // A name typed without an extension takes that of the chosen file type, when it names one.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &options](const QString& filter) {
        // Qt's own dialog names the type by the description it shows, a desktop's dialog may name
        // it by the whole entry.
        const QStringList qtFilters = toQtFilter(options.filter).split(QStringLiteral(";;"));
        const QStringList parts = options.filter.split(u'|');
        qsizetype pattern = -1;
        for (qsizetype i = 0; i + 1 < parts.size() && pattern < 0; i += 2)
            if (parts.at(i).simplified() == filter || qtFilters.value(i / 2) == filter)
                pattern = i + 1;
        const QString chosen = pattern > 0 && pattern < parts.size() ? parts.at(pattern) : QString();
        static const QRegularExpression oneExtension(QStringLiteral("^\\*\\.(\\w+)$"));
        const QRegularExpressionMatch match = oneExtension.match(chosen);
        dialog.setDefaultSuffix(match.hasMatch() ? match.captured(1) : options.defaultExtension);
    });
    if (!options.fileName.isEmpty())
        dialog.selectFile(options.fileName);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

std::optional<QString> runFileDialog(const FileDialogOptions& options, QFileDialog::AcceptMode mode)
{
    const QStringList chosen = runFileDialog(
        options, mode, mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.constFirst();
}

// `font` named by the style of the face it is drawn in. Qt's font dialog finds the style to show by
// name, "Normal" for a font without one, and a face without that name came up in another style:
// DejaVu Sans, whose upright style is "Book", came up "Oblique".
QFont withStyleName(QFont font)
{
    const QString matched = QFontInfo(font).styleName();
    if (font.styleName().isEmpty() && QFontDatabase::styles(font.family()).contains(matched))
        font.setStyleName(matched);
    return font;
}

// Qt's font dialog offers no colour, so it is embedded beside a colour button.
std::optional<FontChoice> runFontDialog(const FontChoice& initial)
{
    const DialogOwner owner;
    QDialog dialog(owner.window());
    dialog.setWindowTitle(QFontDialog::tr("Select Font"));
    auto* fonts = new QFontDialog(withStyleName(initial.font), &dialog);
    fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    fonts->setWindowFlags(Qt::Widget);
    QColor color = initial.color;
    auto* colorButton = new QPushButton(QColorDialog::tr("Select Color"), &dialog);
    QObject::connect(colorButton, &QPushButton::clicked, &dialog, [&] {
        const QColor chosen = QColorDialog::getColor(color, &dialog);
        if (chosen.isValid())
            color = chosen;
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // The embedded dialog still takes Enter and Esc for itself: it would hide itself and leave the
    // frame open, or swallow Enter for want of a default button of its own.
    QObject::connect(fonts, &QDialog::accepted, &dialog, &QDialog::accept);
    QObject::connect(fonts, &QDialog::rejected, &dialog, &QDialog::reject);
    takeKeys(fonts, [&dialog](const QKeyEvent& key) {
        if (!isEnter(key))
            return false;
        dialog.accept();
        return true;
    });
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(fonts);
    layout->addWidget(colorButton);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return FontChoice { withOwnWidth(fonts->currentFont()), color };
}

// Messages join their lines with CR, CR LF or LF, as the original platform's message box took
// them; a Qt label breaks lines at LF only.
QString withLineFeeds(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

QMessageBox::Icon toQtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Qt sizes a message box to its text, and to its caption only as far as a limit that a small or
// scaled screen brings down to nothing, and with less room than a window manager's title bar
// takes: a short message had its caption cut. Room for the caption is made inside the box, where
// Qt's own sizing, done again at every change, takes it into account.
class MessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        if (auto* grid = qobject_cast<QGridLayout*>(layout()); grid && !captionRoom_) {
            captionRoom_ = new QSpacerItem(captionWidth(windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
            grid->addItem(captionRoom_, grid->rowCount(), 0, 1, grid->columnCount());
        }
        QMessageBox::showEvent(event);
    }

private:
    QSpacerItem* captionRoom_ = nullptr;
};

class DesktopDialogs : public DialogService {
public:
    void showMessage(const QString& caption, const QString& text, MessageIcon icon) override
    {
        const DialogOwner owner;
        MessageBox box(toQtIcon(icon), caption, withLineFeeds(text), QMessageBox::Ok, owner.window());
        box.setTextFormat(Qt::PlainText); // the text may quote what the user typed
        box.exec();
    }
    bool askYesNo(const QString& caption, const QString& text, MessageIcon icon) override
    {
        const DialogOwner owner;
        MessageBox box(
            toQtIcon(icon), caption, withLineFeeds(text), QMessageBox::Yes | QMessageBox::No, owner.window());
        box.setTextFormat(Qt::PlainText);
        return box.exec() == QMessageBox::Yes;
    }
    std::optional<QString> openFile(const FileDialogOptions& options) override
    {
        return runFileDialog(options, QFileDialog::AcceptOpen);
    }
    std::optional<QString> saveFile(const FileDialogOptions& options) override
    {
        return runFileDialog(options, QFileDialog::AcceptSave);
    }
    std::optional<QString> openPicture(const FileDialogOptions& options) override
    {
        return runFileDialog(options, QFileDialog::AcceptOpen);
    }
    std::optional<QString> savePicture(const FileDialogOptions& options) override
    {
        return runFileDialog(options, QFileDialog::AcceptSave);
    }
    QStringList openFiles(const FileDialogOptions& options) override
    {
        return runFileDialog(options, QFileDialog::AcceptOpen, QFileDialog::ExistingFiles);
    }
    std::optional<QString> chooseFolder(const FileDialogOptions& options) override
    {
        const QStringList chosen = runFileDialog(options, QFileDialog::AcceptOpen, QFileDialog::Directory);
        if (chosen.isEmpty())
            return std::nullopt;
        return chosen.constFirst();
    }
    std::optional<QColor> chooseColor(const QColor& initial) override
    {
        const DialogOwner owner;
        const QColor chosen = QColorDialog::getColor(initial, owner.window());
        if (!chosen.isValid())
            return std::nullopt;
        return chosen;
    }
    std::optional<FontChoice> chooseFont(const FontChoice& initial) override { return runFontDialog(initial); }
    bool choosePrinter(Printer& printer) override
    {
        const DialogOwner owner;
        return printer.target().chooseInDialog(owner.window());
    }
};

DialogService* installed = nullptr;

} // namespace

DialogService& dialogs()
{
    if (installed)
        return *installed;
    static DesktopDialogs desktop;
    return desktop;
}

void setDialogService(DialogService* service)
{
    installed = service;
}

void showMessage(const QString& text)
{
    dialogs().showMessage(Application::title(), text, MessageIcon::None);
}

int captionWidth(const QString& caption)
{
    // Window managers draw captions in a bold face of the desktop's title size, and put the
    // window's icon and up to three buttons, each about as wide as the bar is high, beside them.
    QFont title = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    title.setBold(true);
    const QFontMetrics metrics(title);
    const int barHeight = metrics.height() + 8;
    return metrics.horizontalAdvance(caption) + 4 * barHeight + 2 * barHeight / 2;
}

QString toQtFilter(const QString& filter)
{
    static const QRegularExpression separators(QStringLiteral("[;\\s]+"));
    const QStringList parts = filter.split(u'|');
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts.at(i);
        QStringList each = parts.at(i + 1).split(separators, Qt::SkipEmptyParts);
        // "*.*" matches every file on the original platform, names without a dot included.
        for (QString& pattern : each)
            if (pattern == u"*.*")
                pattern = QStringLiteral("*");
        // Qt reads the patterns from the parentheses that end the entry; the dialog hides them, so
        // the user reads the description as the program wrote it.
        entries << QStringLiteral("%1 (%2)").arg(description, each.join(u' '));
    }
    if (parts.size() % 2 == 1 && !parts.constLast().isEmpty())
        entries << parts.constLast();
    return entries.join(QStringLiteral(";;"));
}

} // namespace platform
