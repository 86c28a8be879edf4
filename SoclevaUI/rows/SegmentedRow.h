#pragma once

#include <QWidget>

class QComboBox;
class QLabel;

namespace socleva {

// A pop-up menu in the interface's colours, its list included, so that it
// reads in the light and the dark appearance alike. Call again when the
// appearance changes.
void habillerMenu(QComboBox* menu);

// A row of mutually exclusive segments on a panel-coloured track with a
// hairline edge; the chosen segment sits on the call-to-action colour.
class SegmentedControl : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedControl(QStringList options, QWidget* parent = nullptr);
    int currentIndex() const { return courant_; }
    void setCurrentIndex(int i);
    QSize sizeHint() const override;
    // It may be given less than its natural width; the row then shows the menu.
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }
    QRectF segmentRect(int i) const;

signals:
    void currentIndexChanged(int);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

private:
    double largeurSegment(int i) const;
    QStringList options_;
    int courant_ = -1;
};

// A title above a picker: the picker shows as a segmented control at its
// natural width when that fits the width given, else as a pop-up menu taking
// the full width. Both stay in step.
class SegmentedRow : public QWidget {
    Q_OBJECT
public:
    SegmentedRow(const QString& titre, const QStringList& options, QWidget* parent = nullptr);
    int currentIndex() const;
    void setCurrentIndex(int i);
    bool showsSegments() const;
    SegmentedControl* segments() const { return segments_; }
    QComboBox* menu() const { return menu_; }

    bool hasHeightForWidth() const override { return false; }

signals:
    void currentIndexChanged(int);

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void choisirForme(int largeur);
    void habillerMenu();
    QLabel* titre_;
    SegmentedControl* segments_;
    QComboBox* menu_;
};

}  // namespace socleva
