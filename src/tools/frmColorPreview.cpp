/*
 * Builds a fixed-size modal sample page out of labels, three column blocks and two ruled lines,
 * all laid on one sunken panel. The constructor makes and places the controls; a caller then
 * reaches them through the accessors and colours them with the static setters. The chosen colours
 * are kept nowhere but in each control's palette, and the getters read them from there. Positions
 * are given in twips and converted when a control is placed.
 */
#include "tools/frmColorPreview.h"

#include "controls/ColorButton.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

frmColorPreview::frmColorPreview(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmColorPreview"));
    setModal(true);
    setFixedSize(twips::size(3855, 3120));
    setFont(fonts::named(fonts::Tahoma, 8.25));

    m_backgroundPanel = new QFrame(this);
    m_backgroundPanel->setObjectName(QStringLiteral("picBack"));
    m_backgroundPanel->setGeometry(twips::rect(120, 120, 3615, 2415));
    m_backgroundPanel->setFrameShape(QFrame::Panel);
    m_backgroundPanel->setFrameShadow(QFrame::Sunken);
    // Without this a plain frame does not paint its palette's Window colour, and setBackColor
    // would have no visible effect on it.
    m_backgroundPanel->setAutoFillBackground(true);

    m_textLabel = addLabel(QStringLiteral("lblText"), QStringLiteral("Text"), 120, 120, 1335, 255);
    m_linkLabel = addLabel(QStringLiteral("lblLink"), QStringLiteral("Hyperlink"), 120, 360, 1575, 255);
    m_activeLinkLabel = addLabel(QStringLiteral("lblALink"), QStringLiteral("Active Hyperlink"), 120, 600, 1335, 255);
    m_visitedLinkLabel = addLabel(QStringLiteral("lblVLink"), QStringLiteral("Visited Hyperlink"), 120, 840, 1575, 255);

    QLabel *header = m_tableHeaderLabel =
        addLabel(QStringLiteral("lblTableHeader"), QStringLiteral("Kill Tables"), 120, 1200, 3255, 255);
    header->setFrameShape(QFrame::Box);
    header->setFrameShadow(QFrame::Plain);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);

    // Each block is 1095 wide but starts 1080 after the one before, so neighbours overlap by 15
    // twips at their borders. The last ends at 2280 + 1095 = 3375, level with the header's right
    // edge at 120 + 3255.
    const int columnLefts[] = {120, 1200, 2280};
    for (int i = 0; i < 3; ++i) {
        QLabel *column =
            addLabel(QStringLiteral("lblcolumn") + QString::number(i + 1), QString(), columnLefts[i], 1440, 1095, 735);
        column->setAutoFillBackground(true);
        // The blocks have no caption, so a screen reader would otherwise have nothing to say for
        // them.
        column->setAccessibleName(QStringLiteral("Kill table column %1").arg(i + 1));
        column->setFrameShape(QFrame::Box);
        column->setFrameShadow(QFrame::Plain);
        setForeColor(column, 0);
        m_columnLabels[i] = column;
    }
    // The lines lie over the column blocks, so they come after them.
    addLine(QStringLiteral("Line1"), 120, 1680, 3360, 1680);
    addLine(QStringLiteral("Line2"), 120, 1920, 3360, 1920);

    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("cdClose"));
    close->setGeometry(twips::rect(1440, 2640, 975, 375));
    close->setFont(fonts::named(fonts::Copperplate, 9, 300));
    connect(close, &QPushButton::clicked, this, &frmColorPreview::closePreview);
}

void frmColorPreview::closePreview() { accept(); }

QLabel *frmColorPreview::addLabel(const QString &name, const QString &caption, int left, int top, int width, int height)
{
    auto *label = new QLabel(caption, m_backgroundPanel);
    label->setObjectName(name);
    label->setGeometry(twips::rect(left, top, width, height));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QFrame *frmColorPreview::addLine(const QString &name, int x1, int y1, int x2, int y2)
{
    auto *line = new QFrame(m_backgroundPanel);
    line->setObjectName(name);
    const QPoint from = twips::point(x1, y1);
    const QPoint to = twips::point(x2, y2);
    // The added 1 counts both end points: from 8 to 224 pixels on one row gives a frame 217 wide
    // and 1 high. The lower bound of 1 keeps a line visible if its end lies before its start.
    line->setGeometry(from.x(), from.y(), qMax(1, to.x() - from.x() + 1), qMax(1, to.y() - from.y() + 1));
    line->setFrameShape(QFrame::NoFrame);
    // With no frame shape, the line is simply this filled rectangle in the Window colour.
    line->setAutoFillBackground(true);
    setBackColor(line, 0);
    return line;
}

void frmColorPreview::setBackColor(QWidget *control, int colorNumber)
{
    // The palette is copied, changed in one role and set again, so the control's other colours
    // stay as they are.
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, ColorButton::toQColor(colorNumber));
    control->setPalette(palette);
}

int frmColorPreview::backColor(const QWidget *control)
{
    // For a control that was never given a colour, this is the one it inherits.
    return ColorButton::fromQColor(control->palette().color(QPalette::Window));
}

void frmColorPreview::setForeColor(QWidget *control, int colorNumber)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, ColorButton::toQColor(colorNumber));
    control->setPalette(palette);
}

int frmColorPreview::foreColor(const QWidget *control)
{
    return ColorButton::fromQColor(control->palette().color(QPalette::WindowText));
}
