#pragma once

#include <QAbstractButton>
#include <QPoint>

#include <functional>
#include <optional>

namespace capture {

// The drag handle of a panel: a hand on a small white disc. Dragging it
// offers the file that `fichier` writes at the start of the drag, so the
// annotated capture can be dropped into a mail, a chat or a document; when no
// file can be written, no drag starts. The file goes once nobody needs it:
// at once when the drag is cancelled, else at the next drag or when the
// panel closes (a receiver may still be copying it when the drop ends), so
// captures do not pile up in the session's memory.
class PoigneeGlisser : public QAbstractButton {
    Q_OBJECT
public:
    explicit PoigneeGlisser(std::function<std::optional<QString>()> fichier, QWidget* parent = nullptr);
    ~PoigneeGlisser() override;

    QSize sizeHint() const override { return {36, 36}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* evenement) override;
    void mouseMoveEvent(QMouseEvent* evenement) override;

private:
    void oublierFichier();

    std::function<std::optional<QString>()> fichier_;
    QString glisse_;  // the file of the last drag, while it may still be read
    std::optional<QPoint> depart_;
};

}  // namespace capture
