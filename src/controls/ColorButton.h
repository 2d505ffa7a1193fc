#pragma once

#include <QPushButton>

// A command button whose face shows its background colour, the working store of
// one colour setting. Colours are colour numbers: red + 256 * green + 65536 * blue.
class ColorButton : public QPushButton {
    Q_OBJECT
public:
    explicit ColorButton(QWidget *parent = nullptr);

    int colorNumber() const { return m_color; }
    void setColorNumber(int colorNumber);

    QColor color() const;

    static QColor toQColor(int colorNumber);
    static int fromQColor(const QColor &color);

signals:
    void colorChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_color = 0;
};
