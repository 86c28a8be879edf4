// The reference of bench_demarrage: what any Qt Widgets program pays to show
// itself, doing the same work as ours and nothing more. "fenetre" shows one
// window titled as the drawing program's home window; "plateau" shows one
// tray icon.
#include <QApplication>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "plateau") == 0) {
        QPixmap pixmap(22, 22);
        pixmap.fill(Qt::darkMagenta);
        QSystemTrayIcon icone{QIcon(pixmap)};
        icone.show();
        return app.exec();
    }
    QWidget fenetre;
    fenetre.setWindowTitle(QStringLiteral("Bienvenue"));
    fenetre.resize(640, 720);
    fenetre.show();
    return app.exec();
}
