/*
 * Builds the frameless About box, scrolls its credits and starts the system information viewer.
 * The constructor lays out the widgets first and then fills in texts, starts the timer and places
 * the credits. From then on each timer tick moves the credits box up inside a smaller viewport
 * that clips it. The position is kept in twips in m_boxTop and changed through placeBox(). The
 * system information button looks up a program in the registry by way of the platform layer and
 * shows a message when none can be started.
 */
#include "help/frmAbout.h"

#include "platform/Fonts.h"
#include "platform/Platform.h"
#include "platform/ProgramInfo.h"
#include "platform/Twips.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

// These sizes and positions are in twips and go through the twips helpers before they reach a
// widget.
constexpr int ClientWidth = 6015;
constexpr int ClientHeight = 3555;
constexpr int BoxHeight = 3375;
constexpr int BoxStartTop = 2280; // 60 twips above the viewport's bottom edge
// 40 twips above the viewport's bottom edge at 2340, so a new round starts with the top of the
// text just showing.
constexpr int BoxReentryTop = 2300;
// Ten twips every 50 milliseconds make 200 twips a second. A round from 2300 takes 568 ticks,
// about 28 seconds.
constexpr int ScrollStep = 10;
constexpr int TickMilliseconds = 50;

const QColor DarkRed(128, 0, 0);
const QColor LightGrey(192, 192, 192);

void setBackground(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    // A child widget does not paint its palette's Window colour unless this is set.
    widget->setAutoFillBackground(true);
}

// A frame without border or caption.
QGroupBox *bareFrame(QWidget *parent, const QString &name, const QColor &colour)
{
    auto *frame = new QGroupBox(parent);
    frame->setObjectName(name);
    frame->setFlat(true);
    // The selector names this one frame, so group boxes placed inside it would not inherit the
    // rule. It depends on the object name set above.
    frame->setStyleSheet(QStringLiteral("QGroupBox#%1 { border: none; margin: 0px; padding: 0px; "
                                        "background-color: %2; }")
                             .arg(name, colour.name()));
    setBackground(frame, colour);
    return frame;
}

// The rectangle goes to setGeometry() unchanged, so callers convert it with twips::rect() first.
QLabel *label(QWidget *parent, const QString &name, const QRect &twipRect, const QColor &colour, const QFont &font,
              const QString &text = QString())
{
    auto *lbl = new QLabel(text, parent);
    lbl->setObjectName(name);
    lbl->setGeometry(twipRect);
    lbl->setFont(font);
    lbl->setWordWrap(true);
    lbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = lbl->palette();
    palette.setColor(QPalette::WindowText, colour);
    lbl->setPalette(palette);
    // The transparent background lets the colour of the frame behind show through.
    lbl->setStyleSheet(QStringLiteral("QLabel { color: %1; background: transparent; }").arg(colour.name()));
    return lbl;
}

} // namespace

frmAbout::frmAbout(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    // The box has no caption to name it by.
    setAccessibleName(QStringLiteral("About Rosterpilot"));
    setModal(true);
    // Must come before loadWindow(), which uses the labels, the credits box and the timer created
    // here.
    buildLayout();
    loadWindow();
}

void frmAbout::buildLayout()
{
    // A thin fixed border around the client area; the box has no caption.
    const QSize client = twips::size(ClientWidth, ClientHeight);
    // The 2 extra pixels are the one-pixel border on both sides; the client area therefore starts
    // at 1, 1.
    setFixedSize(client + QSize(2, 2));
    auto *border = new QFrame(this);
    border->setFrameStyle(QFrame::Box | QFrame::Plain);
    border->setLineWidth(1);
    border->setGeometry(0, 0, client.width() + 2, client.height() + 2);
    auto *area = new QWidget(border);
    area->setObjectName(QStringLiteral("clientArea"));
    area->setGeometry(1, 1, client.width(), client.height());

    QGroupBox *band = bareFrame(area, QStringLiteral("Frame1"), DarkRed);
    band->setGeometry(twips::rect(0, 0, 6015, 615));
    // Created without text; loadWindow() fills in the title and the version.
    QLabel *title = m_titleLabel = label(band, QStringLiteral("lblTitle"), twips::rect(0, 0, 6015, 360), Qt::white,
                                         fonts::named(fonts::Copperplate, 14.25, 600));
    title->setWordWrap(false);
    m_versionLabel = label(band, QStringLiteral("lblVersion"), twips::rect(120, 360, 3135, 345), Qt::white,
                           fonts::named(fonts::Courier, 9.75));

    // Qt clips children to their parent, so of the 3375 twips of credits at most 2340 show at a
    // time.
    auto *viewport = new QFrame(area);
    viewport->setObjectName(QStringLiteral("Picture1"));
    viewport->setGeometry(twips::rect(120, 720, 5805, 2340));
    viewport->setFrameShape(QFrame::NoFrame);
    setBackground(viewport, Qt::black);

    m_box = bareFrame(viewport, QStringLiteral("fraBox"), Qt::black);
    // Only the size is set here; the position comes from placeBox().
    m_box->resize(twips::size(5535, BoxHeight));

    const QFont body = fonts::named(fonts::Arial, 9.75);
    const QFont small = fonts::named(fonts::Arial, 8.25);
    // The credit labels are children of the box and move along with it, so their positions are
    // relative to the box, not the viewport.
    label(m_box, QStringLiteral("Label2"), twips::rect(120, 0, 5295, 495), Qt::white, body,
          QStringLiteral("Ludomark's Rosterpilot is the ultimate tool for generating statistics by "
                         "parsing the Quake 3 Arena log files."));
    label(m_box, QStringLiteral("Label1"), twips::rect(120, 600, 5295, 975), Qt::white, body,
          QStringLiteral("The Scorekeep stats engine is based on templates.  This in combination with "
                         "the nemurous settings that are available for configuration, bring limitless "
                         "possibilities to the types of stats possible."));
    label(m_box, QStringLiteral("Label6"), twips::rect(120, 1680, 5295, 1095), Qt::white, body,
          QStringLiteral("Many thanks to the author of the Scorekeep engine, and to the Quake 3 Arena "
                         "community, whose servers, log files and ideas shaped this tool."));
    label(m_box, QStringLiteral("lblDescription"), twips::rect(120, 2730, 5295, 210), LightGrey, small,
          QStringLiteral("Copyright (C) Ludomark. All rights reserved."));
    label(m_box, QStringLiteral("Label7"), twips::rect(120, 2865, 4935, 255), LightGrey, small,
          QStringLiteral("Title font: Copperplate Gothic, from American Type Founders."));
    label(m_box, QStringLiteral("Label3"), twips::rect(120, 3000, 4935, 255), LightGrey, small,
          QStringLiteral("Quake 3 Arena is a registered trademark of Id Software, Inc."));

    const QFont buttonFont = fonts::named(fonts::Copperplate, 9, 300);
    auto *ok = new QPushButton(QStringLiteral("OK"), area);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setGeometry(twips::rect(4680, 3120, 1185, 350));
    ok->setFont(buttonFont);
    // Enter presses OK.
    ok->setDefault(true);
    auto *sysInfo = new QPushButton(QStringLiteral("&System Info..."), area);
    sysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    sysInfo->setGeometry(twips::rect(3000, 3120, 1665, 350));
    sysInfo->setFont(buttonFont);
    // Buttons in a dialog are auto-default, which would let this one take over Enter once it has
    // the focus.
    sysInfo->setAutoDefault(false);
    setTabOrder(ok, sysInfo);
    ok->setFocus();

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("tmrMain"));
    m_timer->setInterval(TickMilliseconds);

    connect(m_timer, &QTimer::timeout, this, &frmAbout::scrollCredits);
    connect(ok, &QPushButton::clicked, this, &frmAbout::confirmAndClose);
    connect(sysInfo, &QPushButton::clicked, this, &frmAbout::showSystemInformation);
}

QString frmAbout::versionText()
{
    return QStringLiteral("Version [%1.%2.%3]")
        .arg(programinfo::Major)
        .arg(programinfo::Minor)
        .arg(programinfo::Revision);
}

void frmAbout::loadWindow()
{
    m_versionLabel->setText(versionText());
    // The first tick needs the event loop, so placeBox() below has set m_boxTop before
    // scrollCredits() reads it.
    m_timer->start();
    m_titleLabel->setText(programinfo::productName());
    placeBox(BoxStartTop);
}

void frmAbout::placeBox(int topTwips)
{
    // Steps are counted from this twip value and not from the widget's pixel position, so rounding
    // cannot add up over many ticks.
    m_boxTop = topTwips;
    m_box->move(twips::point(120, topTwips));
}

void frmAbout::scrollCredits()
{
    // From -3370 the next step gives -3380, which is past -3375, so the box is placed at 2300
    // instead.
    int top = m_boxTop - ScrollStep;
    // Wholly above the viewport: come in again from below.
    if (top <= -BoxHeight)
        top = BoxReentryTop;
    placeBox(top);
}

void frmAbout::confirmAndClose()
{
    m_timer->stop();
    accept();
}

void frmAbout::showSystemInformation() { StartSysInfo(); }

void frmAbout::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The parent may be a widget inside a window, so the box is centred on the whole window, frame
    // included. Without a parent the position is left to the system.
    if (QWidget *owner = parentWidget()) {
        const QRect outer = owner->window()->frameGeometry();
        // rect() starts at 0, 0, so its centre is half the box's size: an owner centred at 500,
        // 400 and a box centre of 200, 119 put the top left corner at 300, 281.
        move(outer.center() - rect().center());
    }
}

bool frmAbout::GetKeyValue(quint32 KeyRoot, const QString &KeyName, const QString &SubKeyRef, QString &KeyVal)
{
    // The cast passes the number through as it is, so KeyRoot must be a value of
    // platform::RegistryRoot.
    const std::optional<QVariant> value =
        platform::Platform::get().registryValue(static_cast<platform::RegistryRoot>(KeyRoot), KeyName, SubKeyRef);
    if (!value) {
        KeyVal.clear();
        return false;
    }
    switch (value->typeId()) {
    case QMetaType::QString: {
        const QString text = value->toString();
        // Text ends at the first null character, as a C string would: "abc", a null and "def" give
        // "abc".
        const qsizetype zero = text.indexOf(QChar(0));
        KeyVal = zero < 0 ? text : text.left(zero);
        break;
    }
    case QMetaType::UInt:
    case QMetaType::Int:
        // Numbers are written as unsigned decimal text, whichever of the two types they arrive in.
        KeyVal = QString::number(value->toUInt());
        break;
    default:
        break; // other value kinds leave the text as it was
    }
    // True says that the value exists, not that KeyVal holds usable text; StartSysInfo() therefore
    // tests for an empty path itself.
    return true;
}

void frmAbout::StartSysInfo()
{
    platform::Platform &os = platform::Platform::get();
    QString path;
    // This value is the viewer's full path. The second key is consulted only when this value does
    // not exist; if it exists but nothing starts, control goes on to the message.
    if (GetKeyValue(RootLocalMachine, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                    QStringLiteral("PATH"), path)) {
        if (!path.isEmpty() && os.startProgram(path, {}))
            return;
    } else if (GetKeyValue(RootLocalMachine, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                           QStringLiteral("MSINFO"), path)) {
        // The second key gives a folder, so the program's name is added and checked to be a file
        // before it is started.
        const QString viewer = path + QDir::separator() + QStringLiteral("MSINFO32.EXE");
        if (QFileInfo(viewer).isFile() && os.startProgram(viewer, {}))
            return;
    }
    // Reached from each branch that started nothing, since a successful start returns early.
    os.messageBox(this, programinfo::title(), QStringLiteral("System Information Is Unavailable At This Time"),
                  platform::MsgIcon::None, platform::MsgButtons::Ok);
}
