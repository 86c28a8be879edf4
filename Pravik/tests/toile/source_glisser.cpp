// Another program on the test desktop that drags a file: a small window
// which, pressed, starts dragging the file named on its command line to
// whoever takes it, through the desktop's own drag-and-drop protocol.
//
// It says on its standard output what the driving test waits for: "glisse"
// once the drag has begun, "accepte" once a window under the pointer takes
// the file, and "fini <action>" when the drag is over. It then stays until it
// is ended: the window that took the drop asks for the file's name after the
// drag is over, and the answer must still be there to give.
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

void dire(const char* texte)
{
    std::printf("%s\n", texte);
    std::fflush(stdout);
}

class SourceGlisser : public QWidget {
public:
    explicit SourceGlisser(QString fichier) : fichier_(std::move(fichier))
    {
        setWindowTitle(QStringLiteral("Source de glisser"));
        setFixedSize(120, 120);
        setStyleSheet(QStringLiteral("background: #c0392b"));
    }

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        auto* donnees = new QMimeData;
        donnees->setUrls({QUrl::fromLocalFile(fichier_)});
        auto* drag = new QDrag(this);
        drag->setMimeData(donnees);
        connect(drag, &QDrag::actionChanged, this, [](Qt::DropAction action) {
            if (action != Qt::IgnoreAction)
                dire("accepte");
        });
        dire("glisse");
        const Qt::DropAction faite = drag->exec(Qt::CopyAction);
        dire(faite == Qt::CopyAction ? "fini copie" : "fini rien");
    }

private:
    QString fichier_;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2)
        return 2;
    SourceGlisser fenetre(QString::fromLocal8Bit(argv[1]));
    fenetre.show();
    return application.exec();
}
