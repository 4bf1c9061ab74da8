/*
 * Replaces the application's style with a proxy of the same base style, which puts off fetching
 * the toolbar overflow arrows and keeps Fusion's line-edit frames as pixmaps. standardIcon hands
 * out a QIcon backed by DeferredStandardIcon, which asks the base style for the real icon only
 * when one of its methods first needs it. drawPrimitive gets a cache key from keptFrameKey; on a
 * miss it draws the frame once at the origin into a transparent pixmap at the device's pixel
 * ratio, then copies that pixmap into place. useApplicationStyle installs the proxy unless one is
 * already the style.
 */
#include "platform/ApplicationStyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QPointer>
#include <QStyleOption>

namespace platform {

namespace {

// A standard icon of a style, asked of the style when it is first needed.
class DeferredStandardIcon : public QIconEngine {
public:
    DeferredStandardIcon(const QStyle* style, QStyle::StandardPixmap which)
        : style_(style)
        , which_(which)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // Qt passes the device scale separately here; the wrapped icon's overload that takes a
        // scale picks the right resolution.
        return icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("DeferredStandardIcon"); }
    // A copy takes loaded_ and icon_ along: a clone of a loaded engine never asks the style again,
    // while a clone made earlier loads on its own.
    QIconEngine* clone() const override { return new DeferredStandardIcon(*this); }

private:
    // loaded_ is set even when the style is gone, so an icon whose style died before its first use
    // stays null and isNull reports so, with no retry.
    const QIcon& icon()
    {
        if (!loaded_) {
            loaded_ = true;
            if (style_)
                icon_ = style_->standardIcon(which_);
        }
        return icon_;
    }

    // A QPointer, so that a style deleted before the first draw leaves null here instead of a
    // dangling pointer.
    QPointer<const QStyle> style_;
    QStyle::StandardPixmap which_;
    bool loaded_ = false;
    QIcon icon_;
};

// The key under which a text field's frame of `option`'s size, state and colours is kept, as drawn
// for `painter`'s device; empty when the frame is better drawn directly.
QString keptFrameKey(const QStyle* baseStyle, const QStyleOption* option, const QPainter* painter)
{
    // Fusion's frame depends on nothing but these; another style's may follow the mouse, say.
    if (!baseStyle || baseStyle->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        return {};
    // Anything beyond a translation would scale or turn the frame, and a pixmap kept at device
    // size would then be drawn wrong.
    if (!qstyleoption_cast<const QStyleOptionFrame*>(option) || !painter || !painter->device() || option->rect.isEmpty()
        || painter->transform().type() > QTransform::TxTranslate)
        return {};
    // The pixel ratio is part of the key: a 100x20 field is kept once at 1.0 and again, as 200x40
    // pixels, at 2.0.
    const qreal scale = painter->device()->devicePixelRatio();
    return QStringLiteral("platform-text-field-frame-%1x%2-%3-%4-%5-%6")
        .arg(option->rect.width())
        .arg(option->rect.height())
        .arg(int(option->state))
        .arg(option->palette.cacheKey())
        .arg(int(option->direction))
        .arg(scale);
}

} // namespace

ApplicationStyle::ApplicationStyle(const QString& baseStyleKey)
    : QProxyStyle(baseStyleKey)
{
}

QIcon ApplicationStyle::standardIcon(
    StandardPixmap standardIcon, const QStyleOption* option, const QWidget* widget) const
{
    // The arrows are the same whatever the option and widget, short of a right-to-left layout.
    const bool menuOverflow
        = standardIcon == SP_ToolBarHorizontalExtensionButton || standardIcon == SP_ToolBarVerticalExtensionButton;
    // Any option or a right-to-left layout goes to the base style directly, since the arrow may
    // then differ.
    if (menuOverflow && !option && QGuiApplication::layoutDirection() == Qt::LeftToRight)
        return QIcon(new DeferredStandardIcon(baseStyle(), standardIcon));
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}

void ApplicationStyle::drawPrimitive(
    PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const QString key = element == PE_FrameLineEdit ? keptFrameKey(baseStyle(), option, painter) : QString();
    if (key.isEmpty()) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    QPixmap frame;
    if (!QPixmapCache::find(key, &frame)) {
        const qreal scale = painter->device()->devicePixelRatio();
        // The rect is multiplied by the ratio: 120x22 at 1.5 gives a 180x33 pixmap, drawn back at
        // 120x22 logical size.
        frame = QPixmap(option->rect.size() * scale);
        frame.setDevicePixelRatio(scale);
        frame.fill(Qt::transparent);
        QStyleOptionFrame atOrigin = *qstyleoption_cast<const QStyleOptionFrame*>(option);
        // Drawn at the origin so that it lands inside the pixmap; the cached frame is then placed
        // at the real rect's corner.
        atOrigin.rect.moveTo(0, 0);
        QPainter onFrame(&frame);
        QProxyStyle::drawPrimitive(element, &atOrigin, &onFrame, widget);
        onFrame.end();
        // The cache may drop the entry later, in which case the next repaint simply draws it
        // again.
        QPixmapCache::insert(key, frame);
    }
    painter->drawPixmap(option->rect.topLeft(), frame);
}

void useApplicationStyle()
{
    // The check makes repeated calls do nothing; the proxy wraps a fresh base style made from the
    // current style's name.
    if (!dynamic_cast<ApplicationStyle*>(QApplication::style()))
        QApplication::setStyle(new ApplicationStyle(QApplication::style()->name()));
}

} // namespace platform
