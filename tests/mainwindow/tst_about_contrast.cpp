// The About tab's captions against the picture under them, as the tab renders:
// each must reach a contrast ratio of 4.5 : 1 (the usual accessibility measure)
// on the lightest pixel of the picture behind its text.

#include "FakePlatform.h"
#include "TestProgramDir.h"

#include "mainwindow/frmMain.h"

#include <QLabel>
#include <QTabWidget>
#include <QtTest>

#include <cmath>

namespace {

// Turns one 0 to 255 colour channel into linear light from 0 to 1. Dark values lie on a straight
// line, the rest on a power curve: 10 gives 10 / 255 = 0.039, below the limit, and so 0.039 /
// 12.92 = 0.003.
double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(QRgb rgb)
{
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

// The lighter luminance must come first. White on black gives 1.05 / 0.05 = 21, equal colours give
// 1, and swapped arguments give less than 1.
double ratio(double lighter, double darker) { return (lighter + 0.05) / (darker + 0.05); }

QImage rendered(QWidget *page) { return page->grab().toImage().convertToFormat(QImage::Format_RGB32); }

} // namespace

class TestAboutContrast : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { isolateUserSettings(); }

    void everyCaptionReadsOnThePicture()
    {
        FakePlatform fake;
        TestProgramDir dir;
        dir.writeConfig("[Main]\r\n");
        auto window = dir.openWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        auto *picture = window->findChild<QLabel *>(QStringLiteral("Image1"));
        QVERIFY(picture);
        QWidget *page = picture->parentWidget();
        QCOMPARE(window->findChild<QTabWidget *>(QStringLiteral("SSTab1"))->currentWidget(), page);

        QList<QLabel *> captions;
        for (QLabel *label : page->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (label != picture && !label->text().isEmpty())
                captions << label;
        }
        // A fixed count, so that a caption that is lost or emptied fails here instead of going
        // unmeasured. Adding a caption means changing it.
        QCOMPARE(captions.size(), 10);
        // With the captions hidden, the first grab holds the picture alone; showing them one at a
        // time then ties every changed pixel to a single caption.
        for (QLabel *label : captions)
            label->hide();
        const QImage background = rendered(page);

        for (QLabel *label : captions) {
            label->show();
            const QImage withText = rendered(page);
            label->hide();
            // The text is where this caption changes the picture.
            QRect text;
            for (int y = 0; y < background.height(); ++y) {
                for (int x = 0; x < background.width(); ++x) {
                    // The rectangle starts empty and grows to enclose each changed pixel.
                    if (background.pixel(x, y) != withText.pixel(x, y))
                        text |= QRect(x, y, 1, 1);
                }
            }
            QVERIFY2(!text.isEmpty(), qPrintable(label->objectName()));
            double lightest = 0;
            // The whole rectangle counts, including the gaps between the letters, and the pixels
            // come from the grab without text.
            for (int y = text.top(); y <= text.bottom(); ++y) {
                for (int x = text.left(); x <= text.right(); ++x)
                    lightest = std::max(lightest, luminance(background.pixel(x, y)));
            }
            const QColor colour = label->palette().color(QPalette::WindowText);
            // Captions are taken to be lighter than the picture, so its lightest pixel is the
            // worst case. For white text the limit allows a background luminance of up to 1.05 /
            // 4.5 - 0.05 = 0.183. A caption darker than that pixel gives less than 1 and fails.
            const double worst = ratio(luminance(colour.rgb()), lightest);
            qInfo("%-16s %s on luminance %.3f at most: %.2f : 1", qPrintable(label->objectName()),
                  qPrintable(colour.name()), lightest, worst);
            QVERIFY2(worst >= 4.5, qPrintable(label->objectName() + QStringLiteral(" reads at %1 : 1").arg(worst)));
        }
    }
};

QTEST_MAIN(TestAboutContrast)
#include "tst_about_contrast.moc"
