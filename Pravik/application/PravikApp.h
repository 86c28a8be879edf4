#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

namespace pravik {

// The running drawing program as other programs and a new launch see it:
// what to open at launch, the files and tool requests that reach it later
// (from a second launch, the file manager, a URL handler), and the drawing
// that the capture assistant hands over. Main thread only.
class PravikApp : public QObject {
    Q_OBJECT
public:
    static PravikApp& partage();

    // What a command line or an incoming list of URIs asks: files to open and
    // tool requests (links of the scheme "tulza-pravik").
    struct Demande {
        QStringList fichiers;
        // As written: the receiver compares their scheme and host exactly,
        // which a parsed URL (lower-cased) would no longer allow.
        QStringList requetes;
    };
    // Whether a text from the command line or the bus is too long to be a
    // path or a request: a path is at most 4 096 bytes on Linux, three times
    // that once percent-encoded. Such texts are ignored, never shown.
    static constexpr qsizetype longueurMax = 16384;
    static bool tropLong(const QString& texte) { return texte.size() > longueurMax; }

    // Program arguments (the program's name left out): a plain path, a
    // "file:" URL or a tool-request URL each; options are not files. Paths
    // are kept byte for byte, whatever their encoding (CheminOctets.h).
    static Demande lireArguments(const QStringList& arguments);
    // The URIs of the desktop's Open call: "file:" URLs and tool requests.
    static Demande lireUris(const QStringList& uris);
    // The same request as URIs, for forwarding to the running program: paths
    // made absolute, since the running program has its own working folder.
    static QStringList versUris(const Demande& demande);

    // The launch decision: opens what the command line names; when no
    // document window shows afterwards, the home window comes. Then the
    // capture assistant is set to start with the session, unless the user
    // switched it off, and the update checks start. From then on the program
    // ends by "Quitter", or when the home window closes while no document is
    // open: the last document closed brings the home window back.
    void lancer(const Demande& demande);
    // A later request: opens the files, passes on the tool requests. What
    // cannot be opened is told in one alert that blocks nothing.
    void recevoir(const Demande& demande);
    // Activation with nothing to open: the front window comes forward, or
    // the home window when none is open.
    void activer();

    // The home window: shown at launch when nothing else opens, and on
    // activation with no window open. Until one is set, a new sheet stands in.
    void definirAccueil(std::function<void()> montrer);
    void montrerAccueil();

    // Every tool request, from the command line or the bus, goes through
    // here to the receiver of tool requests.
    void recevoirRequete(const QString& requete);

protected:
    // Follows the document and home windows as they close, and the end of
    // the program.
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    PravikApp() = default;

    // Once a document window (`document`) or the home window has closed.
    void apresFermeture(bool document);

    std::function<void()> accueil_;
    bool fin_ = false;
};

}  // namespace pravik
