/*
 * Lets the user take the drawn flow net out of the window, by copying it to the clipboard or
 * saving it to a file. The constructor builds the popup menu and a window-wide shortcut, and
 * installs event filters on the window and on the optional key target. eventFilter turns right
 * clicks and Menu-key requests into Offer, which opens the menu only while the figure callback
 * returns data. CopyFigure renders a picture and an SVG at the default size. SaveFigureAs copies
 * the shown data and options, asks the chooser for a target, then hands its format to the matching
 * writer and passes errors and warnings to the reporters.
 */
#include "FigureMenu.h"

#include "FigureTikZ.h"
#include "FileRenderers.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QShortcut>
#include <QSpinBox>
#include <QWidget>

namespace brelloc {

namespace {

// One row of the format table: the format, its lower-case extension without the dot, and the
// dialog's filter text. The filter strings are compared by exact text against what the dialog
// reports, so each must stay the same here and in the dialog.
struct FormatInfo {
    FigureFormat format;
    const char* suffix;
    const char* filter;
};

// The row order is the order of the dialog's filter list, and the first row, PNG, matches the
// default suffix and name proposed in ChooseFigureFile. FormatOfPath returns the first row whose
// suffix matches.
constexpr FormatInfo kFormats[] = {
    {FigureFormat::Png, "png", "PNG picture (*.png)"},
    {FigureFormat::Svg, "svg", "SVG drawing (*.svg)"},
    {FigureFormat::Pdf, "pdf", "PDF document (*.pdf)"},
    {FigureFormat::TikZ, "tex", "LaTeX TikZ figure (*.tex)"},
};

} // namespace

// The window is the QObject parent, so this object is deleted with it. chooser_ starts as the real
// file dialog.
FigureMenu::FigureMenu(QWidget* window, QWidget* keyTarget, ShownFigure figure, ShownArea area,
                       ErrorReporter reportError)
    : QObject(window), window_(window), keyTarget_(keyTarget), figure_(std::move(figure)),
      area_(std::move(area)), reportError_(std::move(reportError)), chooser_(&ChooseFigureFile)
{
    menu_ = new QMenu(window);
    menu_->setObjectName(QStringLiteral("FigureMenu"));
    copy_ = menu_->addAction(QStringLiteral("Copy figure"), this, &FigureMenu::CopyFigure);
    // This shortcut is set on the action, so the menu shows the keys beside the entry. The
    // QShortcut below is what answers the keys in the whole window while the menu is closed.
    copy_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    copy_->setShortcutVisibleInContextMenu(true);
    save_ = menu_->addAction(QStringLiteral("Save figure as..."), this, &FigureMenu::SaveFigureAs);

    auto* copyKeys = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), window);
    copyKeys->setContext(Qt::WindowShortcut);
    connect(copyKeys, &QShortcut::activated, this, &FigureMenu::CopyFigure);

    // Both filters feed eventFilter. With a null key target, only the window's events are watched.
    window_->installEventFilter(this);
    if (keyTarget_)
        keyTarget_->installEventFilter(this);
}

std::optional<FigureFormat> FigureMenu::FormatOfPath(const QString& path)
{
    // QFileInfo::suffix gives the text after the last dot, lowered, so "Net.SVG" gives Svg and
    // "net.tar.pdf" gives Pdf. A name without a dot has an empty suffix and no format.
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const FormatInfo& info : kFormats)
        if (suffix == QLatin1String(info.suffix))
            return info.format;
    return std::nullopt;
}

bool FigureMenu::Offer(const QPoint& globalPosition)
{
    if (!figure_())
        return false;
    menu_->popup(globalPosition);
    return true;
}

bool FigureMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && event->type() == QEvent::ContextMenu) {
        auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        // A right click offers the menu on the net only; the Menu key
        // wherever the focus is in the window.
        const bool onNet = area_().contains(menuEvent->pos());
        // A right click outside the net square, or any request while no net is drawn, returns
        // false, so the event goes on as usual.
        if ((onNet || menuEvent->reason() == QContextMenuEvent::Keyboard) && figure_()) {
            // A keyboard request has no useful position, so the menu opens at the centre of the
            // net square, mapped from window to screen coordinates.
            const QPoint at = onNet ? menuEvent->globalPos() : window_->mapToGlobal(area_().center());
            return Offer(at);
        }
        return false;
    }
    if (watched == keyTarget_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Menu && figure_()) {
        // The editor's own menu gives way to the figure's while a net is drawn.
        return Offer(window_->mapToGlobal(area_().center()));
    }
    // A keyboard context-menu event reaching the key target is also taken while a net is drawn.
    // Mouse ones pass on to the editor.
    if (watched == keyTarget_ && event->type() == QEvent::ContextMenu && figure_() &&
        static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
        return Offer(window_->mapToGlobal(area_().center()));
    }
    return QObject::eventFilter(watched, event);
}

void FigureMenu::CopyFigure()
{
    const GeneralData* data = figure_();
    if (!data)
        return;
    // Both renderings are made before the clipboard is touched, so a failed one leaves the old
    // clipboard content in place.
    const QImage image = RenderFigureImage(*data, kDefaultSize);
    const QByteArray svg = RenderFigureSvg(*data, kDefaultSize);
    if (image.isNull() || svg.isEmpty()) {
        reportError_(QStringLiteral("The figure could not be copied: not enough memory for the picture."));
        return;
    }
    // setMimeData takes ownership, so the object is made with new and not deleted here. Holding
    // the image and the SVG in one object lets the receiving program take the type it reads.
    auto* mime = new QMimeData;
    mime->setImageData(image);
    mime->setData(QStringLiteral("image/svg+xml"), svg);
    QApplication::clipboard()->setMimeData(mime);
}

void FigureMenu::SaveFigureAs()
{
    const GeneralData* shown = figure_();
    if (!shown)
        return;
    const GeneralData data = *shown; // the dialog may outlive the drawn net
    // The site, the isochrone box and its unit are also read before the modal dialog runs, so the
    // file matches the net as shown when the command was chosen. An unset callback means no site,
    // no isochrones and a default unit.
    const SiteValues* shownSite = site_ ? site_() : nullptr;
    const std::optional<SiteValues> siteCopy =
        shownSite ? std::optional<SiteValues>(*shownSite) : std::nullopt;
    const bool isochrones = isochrones_ && isochrones_();
    const IsochroneUnit unit = isochroneUnit_ ? isochroneUnit_() : IsochroneUnit{};
    const std::optional<FigureTarget> target = chooser_(window_, kDefaultSize);
    // A cancelled dialog or an empty path saves nothing and reports nothing.
    if (!target || target->path.isEmpty())
        return;
    // The writers take a std::string path in the local file-system encoding that QFile::encodeName
    // gives.
    const std::string path = QFile::encodeName(target->path).toStdString();
    ExportResult result;
    const bool annotate = target->annotate;
    const SiteValues* site = siteCopy ? &*siteCopy : nullptr;
    switch (target->format) {
    case FigureFormat::Png:
        result = WriteFigurePng(data, path, target->size, false, annotate, isochrones, site, unit);
        break;
    case FigureFormat::Svg:
        result = WriteFigureSvg(data, path, target->size, false, annotate, isochrones, site, unit);
        break;
    case FigureFormat::Pdf:
        result = WriteFigurePdf(data, path, target->size, false, annotate, isochrones, site, unit);
        break;
    case FigureFormat::TikZ:
        // TikZ output uses neither the chosen size nor annotate nor the site values; it gets the
        // data, default texts and the isochrone settings only.
        result = WriteTikZFile(data, path, TexFigureText{}, isochrones, unit);
        break;
    }
    // The error and the warnings are reported separately. Warnings go out even after a failure,
    // each with a full stop added, and are dropped when no warning reporter is set.
    if (!result.ok)
        reportError_(QString::fromLocal8Bit(result.error.c_str()));
    if (reportWarning_) {
        for (const std::string& warning : result.warnings)
            reportWarning_(QString::fromLocal8Bit((warning + ".").c_str()));
    }
}

// Returns nothing when the dialog is cancelled or selects no file. Otherwise it returns the path,
// the side from the spin box, the annotate state and a format.
std::optional<FigureTarget> ChooseFigureFile(QWidget* parent, int defaultSize)
{
    QFileDialog dialog(parent, QStringLiteral("Save figure as"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The size box lives in the dialog, so Qt's own dialog is used.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QStringList filters;
    for (const FormatInfo& info : kFormats)
        filters << QString::fromLatin1(info.filter);
    dialog.setNameFilters(filters);
    // The proposed suffix and name match the first filter, PNG, so the opening state is
    // consistent.
    dialog.setDefaultSuffix(QStringLiteral("png"));
    dialog.selectFile(QStringLiteral("flownet.png"));
    // Choosing another format gives the name being typed that format's
    // extension.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        for (const FormatInfo& info : kFormats) {
            if (filter != QLatin1String(info.filter))
                continue;
            const QString suffix = QString::fromLatin1(info.suffix);
            dialog.setDefaultSuffix(suffix);
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (name && FigureMenu::FormatOfPath(name->text())) {
                const QString text = name->text();
                // left(lastIndexOf('.') + 1) keeps everything up to and including the last dot.
                // FormatOfPath having found an extension means a dot is there.
                name->setText(text.left(text.lastIndexOf(QLatin1Char('.')) + 1) + suffix);
            }
        }
    });

    auto* sizeBox = new QSpinBox(&dialog);
    sizeBox->setObjectName(QStringLiteral("FigureSize"));
    // The spin box is bounded by the figure size limits. Its value is read after exec returns,
    // while the dialog still exists.
    sizeBox->setRange(kFigureMinSize, kFigureMaxSize);
    sizeBox->setValue(defaultSize);
    sizeBox->setSuffix(QStringLiteral(" pixels square"));
    // The extra rows are appended below Qt's own dialog grid. If the layout is not a grid, the two
    // controls get no place in it.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        const int row = grid->rowCount();
        auto* label = new QLabel(QStringLiteral("Size:"), &dialog);
        label->setBuddy(sizeBox);
        grid->addWidget(label, row, 0);
        grid->addWidget(sizeBox, row, 1);
    }
    auto* annotateBox = new QCheckBox(
        QStringLiteral("Annotate: ticks and numbers on both axes, a legend and a title line"),
        &dialog);
    annotateBox->setObjectName(QStringLiteral("FigureAnnotate"));
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(annotateBox, grid->rowCount(), 1);

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    FigureTarget target;
    target.path = dialog.selectedFiles().first();
    target.size = sizeBox->value();
    target.annotate = annotateBox->isChecked();
    // The name's extension decides; a name without a known one gets the
    // chosen filter's.
    if (const std::optional<FigureFormat> format = FigureMenu::FormatOfPath(target.path)) {
        target.format = *format;
    } else {
        // With no matching filter, the format stays Png and the path unchanged. With a match, the
        // filter's extension is appended, so "net.txt" under the SVG filter becomes "net.txt.svg".
        for (const FormatInfo& info : kFormats)
            if (dialog.selectedNameFilter() == QLatin1String(info.filter)) {
                target.format = info.format;
                target.path += QLatin1Char('.') + QLatin1String(info.suffix);
            }
    }
    return target;
}

} // namespace brelloc
