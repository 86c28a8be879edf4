#pragma once

#include <QAbstractButton>
#include <QPoint>

#include <functional>
#include <optional>

// The drag handle of a panel: a hand on a small white disc. Dragging it
// offers the file that `fichier` writes at the start of the drag, so the
// annotated capture can be dropped into a mail, a chat or a document; when no
// file can be written, no drag starts.
class PoigneeGlisser : public QAbstractButton {
    Q_OBJECT
public:
    explicit PoigneeGlisser(std::function<std::optional<QString>()> fichier, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {36, 36}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* evenement) override;
    void mouseMoveEvent(QMouseEvent* evenement) override;

private:
    std::function<std::optional<QString>()> fichier_;
    std::optional<QPoint> depart_;
};
