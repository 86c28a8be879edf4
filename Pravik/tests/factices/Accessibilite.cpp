/*
 * Reads the interface of running programs as a screen reader would, over the AT-SPI accessibility
 * bus, so that tests can find controls by name and know where they are on screen. The constructor
 * gets the bus address from the session bus, opens its own connection and asks for "showing"
 * events. programme() then finds a process among the registered programs and copies its shown
 * elements into a tree of Element, adding the popups that etatChange() has gathered in surgies_.
 * Such a tree is a snapshot: lireQuand() and centre() read it again and again until it suits them.
 * Signals need a running event loop to reach etatChange().
 */
#include "Accessibilite.h"
#include "ProgrammeBureau.h"

#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>

#include <algorithm>
#include <utility>

namespace pravik::bureau {

namespace {

// Used in two ways: on the registry, this object's children are the registered programs; in a
// program, it is the parent of the top-level elements.
const QString racine = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString interfaceElement = QStringLiteral("org.a11y.atspi.Accessible");
const QString registre = QStringLiteral("org.a11y.atspi.Registry");
// Bits of the first word of an element's states.
constexpr quint32 coche = 1u << 4, focus = 1u << 12, visible = 1u << 30;

// Blocks without running the event loop, for 15 seconds at most, so no signal handler runs in the
// middle of a read. A failure comes back as a message of another type than ReplyMessage.
QDBusMessage appelerSur(const QDBusConnection& bus, const Adresse& a, const QString& interface, const QString& methode,
                        const QVariantList& arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(a.service, a.chemin, interface, methode);
    message.setArguments(arguments);
    return bus.call(message, QDBus::Block, 15000);
}

// Reading moves the argument's cursor forward even though it is const: the loop in enfants()
// relies on this to go from one address to the next. Each beginStructure() needs its
// endStructure(), or the next read starts in the wrong place.
Adresse lireAdresse(const QDBusArgument& argument)
{
    Adresse a;
    QDBusObjectPath chemin;
    argument.beginStructure();
    argument >> a.service >> chemin;
    argument.endStructure();
    a.chemin = chemin.path();
    return a;
}

// What the desktop serves on its session bus for the accessibility bus: its
// address, and that assistive technologies are on.
class BusAccessibilite : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.a11y.Bus")
public:
    BusAccessibilite(QObject* parent, QString adresse) : QDBusAbstractAdaptor(parent), adresse_(std::move(adresse)) {}
public slots:
    // Qt exports the slot under its own C++ name, so the spelling is part of the D-Bus interface.
    QString GetAddress() const { return adresse_; }

private:
    QString adresse_;
};

// Answers that accessibility and a screen reader are both on. The properties have no WRITE
// accessor, so bus clients can read them but not change them.
class EtatAccessibilite : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.a11y.Status")
    Q_PROPERTY(bool IsEnabled READ actif)
    Q_PROPERTY(bool ScreenReaderEnabled READ actif)
public:
    explicit EtatAccessibilite(QObject* parent) : QDBusAbstractAdaptor(parent) {}
    bool actif() const { return true; }
};

}  // namespace

// Depth first, an element before its children, the first match winning. The pointer leads into
// this tree and is valid only as long as the tree lives unchanged; nullptr when nothing matches.
const Element* Element::trouver(const std::function<bool(const Element&)>& critere) const
{
    if (critere(*this))
        return this;
    for (const Element& enfant : enfants) {
        if (const Element* trouve = enfant.trouver(critere))
            return trouve;
    }
    return nullptr;
}

const Element* Element::trouver(const QString& cherche) const
{
    return trouver([&](const Element& e) { return e.nom == cherche; });
}

QStringList Element::noms() const
{
    QStringList liste{nom};
    for (const Element& enfant : enfants)
        liste += enfant.noms();
    return liste;
}

// Lists the role of each control without a name, once per occurrence, as there is no name to
// report. A name made of spaces counts as none.
QStringList Element::controlesSansNom() const
{
    static const QStringList controles = {QStringLiteral("push button"),  QStringLiteral("toggle button"),
                                          QStringLiteral("radio button"), QStringLiteral("check box"),
                                          QStringLiteral("slider"),       QStringLiteral("page tab"),
                                          QStringLiteral("combo box"),    QStringLiteral("spin button")};
    QStringList liste;
    if (nom.trimmed().isEmpty() && controles.contains(role))
        liste.append(role);
    for (const Element& enfant : enfants)
        liste += enfant.controlesSansNom();
    return liste;
}

// Qt keeps connections by name for the whole process; the object's address in the name keeps two
// instances alive together from sharing one.
Accessibilite::Accessibilite() : nomConnexion_(QStringLiteral("accessibilite-%1").arg(quintptr(this)))
{
    // Plain calls: an interface object would introspect the service and
    // leave its description in Qt's cache for good.
    const Adresse lanceur{QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus")};
    const QDBusConnection session = QDBusConnection::sessionBus();
    // Properties.Set expects a variant, hence the QDBusVariant around the bool: a bare bool would
    // go out with another signature.
    appelerSur(session, lanceur, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
               {QStringLiteral("org.a11y.Status"), QStringLiteral("IsEnabled"), QVariant::fromValue(QDBusVariant(true))});
    adresse_ = appelerSur(session, lanceur, lanceur.service, QStringLiteral("GetAddress"), {})
                   .arguments().value(0).toString();
    bus_ = QDBusConnection::connectToBus(adresse_, nomConnexion_);
    // A screen reader hears of a popup when it shows: the programs tell of
    // what shows only once someone listens.
    bus_.connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("StateChanged"), this,
                 SLOT(etatChange(QDBusMessage)));
    // Comes after the connection to the signal, so that events sent as soon as the registry knows
    // of this listener are already received.
    appeler({registre, QStringLiteral("/org/a11y/atspi/registry")}, registre, QStringLiteral("RegisterEvent"),
            {QStringLiteral("object:state-changed:showing"), QStringList(), QString()});
}

// A named connection stays open in Qt's table until it is closed by name; letting the
// QDBusConnection objects go is not enough.
Accessibilite::~Accessibilite()
{
    for (const QString& annonce : annonces_)
        QDBusConnection::disconnectFromBus(annonce);
    QDBusConnection::disconnectFromBus(nomConnexion_);
}

void Accessibilite::annoncerSur(const QString& bus)
{
    // The suffix is the number of announcements so far, -annonce-0 and then -annonce-1, so each
    // bus gets its own connection.
    const QString nom = nomConnexion_ + QStringLiteral("-annonce-%1").arg(annonces_.size());
    annonces_.push_back(nom);
    QDBusConnection connexion = QDBusConnection::connectToBus(bus, nom);
    auto* objet = new QObject(this);
    new BusAccessibilite(objet, adresse_);
    new EtatAccessibilite(objet);
    // The object is registered before the name is taken: a program that waits for org.a11y.Bus
    // finds it already answering.
    connexion.registerObject(QStringLiteral("/org/a11y/bus"), objet, QDBusConnection::ExportAdaptors);
    connexion.registerService(QStringLiteral("org.a11y.Bus"));
}

void Accessibilite::etatChange(const QDBusMessage& signal)
{
    const Adresse source{signal.service(), signal.path()};
    // The first argument names the state and the second is 1 when it is gained, 0 when it is lost.
    // An element that shows again is not added twice.
    if (signal.arguments().value(0).toString() != QLatin1String("showing") || signal.arguments().value(1).toInt() != 1
        || std::find(surgies_.begin(), surgies_.end(), source) != surgies_.end())
        return;
    // An element gone before it is asked about has no parent to read.
    const QVariant parent = propriete(source, QStringLiteral("Parent"));
    // Keeps top-level elements only: a widget that shows inside a window has another parent than
    // the root.
    if (parent.canConvert<QDBusArgument>() && lireAdresse(parent.value<QDBusArgument>()).chemin == racine)
        surgies_.push_back(source);
}

std::optional<Element> Accessibilite::programme(qint64 pid)
{
    for (const Adresse& inscrit : enfants({registre, racine})) {
        // The bus itself knows which process owns a connection. A program that has quit since the
        // list was read gives an invalid reply and is passed over.
        const QDBusReply<uint> processus = bus_.interface()->servicePid(inscrit.service);
        if (!processus.isValid() || processus.value() != pid)
            continue;
        Element programme = lire(inscrit);
        for (const Adresse& surgie : surgies_) {
            const bool fenetre = std::any_of(programme.enfants.begin(), programme.enfants.end(),
                                             [&](const Element& e) { return e.adresse == surgie; });
            // A popup is added if it belongs to this program, is not already among its children,
            // and is still showing, as it may have closed since its event.
            if (surgie.service == inscrit.service && !fenetre && (etats(surgie) & visible))
                programme.enfants.push_back(lire(surgie));
        }
        return programme;
    }
    return std::nullopt;
}

// Gives an empty rectangle when the element does not answer, for instance because it has gone.
QRect Accessibilite::cadre(const Element& element)
{
    const QDBusMessage reponse = appeler(element.adresse, QStringLiteral("org.a11y.atspi.Component"),
                                         QStringLiteral("GetExtents"), {QVariant::fromValue(uint(0))});  // on the screen
    if (reponse.type() != QDBusMessage::ReplyMessage)
        return {};
    const QDBusArgument rectangle = reponse.arguments().value(0).value<QDBusArgument>();
    int x = 0, y = 0, largeur = 0, hauteur = 0;
    rectangle.beginStructure();
    rectangle >> x >> y >> largeur >> hauteur;
    rectangle.endStructure();
    return {x, y, largeur, hauteur};
}

// Returns the last tree read, even if the wait ended before the criterion was met, and nullopt if
// the program was not found at that last read. The caller has to check what it gets.
std::optional<Element> Accessibilite::lireQuand(qint64 pid, const std::function<bool(const Element&)>& critere)
{
    std::optional<Element> lu;
    attendre([&] {
        lu = programme(pid);
        return lu && critere(*lu);
    });
    return lu;
}

QPoint Accessibilite::centre(qint64 pid, const QString& nom, const QString& fenetre)
{
    // The window manager may still move or size the window, and the program
    // lay it out again, after both agree once: the middle is taken when two
    // reads in a row find it at the same place.
    QPoint precedent, milieu;
    if (!attendre([&] {
            const QRect place = cadreFenetre(fenetre);
            const std::optional<Element> lu = programme(pid);
            const Element* controle = lu ? lu->trouver(nom) : nullptr;
            const bool placee = lu && std::ranges::any_of(lu->enfants, [&](const Element& f) { return cadre(f) == place; });
            // Each pass moves the last middle into precedent. A control at (10, 20) sized 100 × 40
            // has its middle at (59, 39): the first pass compares it with a null point and fails,
            // the second finds it equal and ends the wait. A pass without the control, or with the
            // window elsewhere, puts a null point back and the count starts over.
            precedent = std::exchange(milieu, controle && placee ? cadre(*controle).center() : QPoint());
            return !milieu.isNull() && milieu == precedent;
        }))
        return {};
    return milieu;
}

QString Accessibilite::texte(const Element& element)
{
    // From offset 0 to -1, which in AT-SPI stands for the end of the text.
    return appeler(element.adresse, QStringLiteral("org.a11y.atspi.Text"), QStringLiteral("GetText"), {0, -1})
        .arguments()
        .value(0)
        .toString();
}

QString Accessibilite::nom(const Adresse& a)
{
    return propriete(a, QStringLiteral("Name")).toString();
}

bool Accessibilite::montre(const Adresse& a)
{
    return etats(a) & visible;
}

QDBusMessage Accessibilite::appeler(const Adresse& a, const QString& interface, const QString& methode,
                                    const QVariantList& arguments)
{
    return appelerSur(bus_, a, interface, methode, arguments);
}

// The reply wraps the value in a variant, which is taken off here. A failed call gives an invalid
// QVariant: nom() turns it into an empty string and etatChange() drops the element.
QVariant Accessibilite::propriete(const Adresse& a, const QString& nom)
{
    const QDBusMessage reponse =
        appeler(a, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"), {interfaceElement, nom});
    return reponse.arguments().value(0).value<QDBusVariant>().variant();
}

// The states come as a list of 32-bit words, of which the first holds the bits tested here. An
// empty or failed reply gives 0, so an element that does not answer counts as hidden.
quint32 Accessibilite::etats(const Adresse& a)
{
    const QDBusMessage reponse = appeler(a, interfaceElement, QStringLiteral("GetState"));
    return qdbus_cast<QList<quint32>>(reponse.arguments().value(0)).value(0);
}

std::vector<Adresse> Accessibilite::enfants(const Adresse& a)
{
    std::vector<Adresse> liste;
    const QDBusMessage reponse = appeler(a, interfaceElement, QStringLiteral("GetChildren"));
    if (reponse.type() != QDBusMessage::ReplyMessage)
        return liste;
    const QDBusArgument tableau = reponse.arguments().value(0).value<QDBusArgument>();
    tableau.beginArray();
    while (!tableau.atEnd())
        liste.push_back(lireAdresse(tableau));
    tableau.endArray();
    return liste;
}

// The element with its shown elements below it; hidden ones are not read.
Element Accessibilite::lire(const Adresse& a)
{
    // The two flags stay false for the element the reading starts from; those below it get theirs
    // from their parent's loop.
    Element element{nom(a),
                    appeler(a, interfaceElement, QStringLiteral("GetRoleName")).arguments().value(0).toString(),
                    false,
                    false,
                    {},
                    a};
    for (const Adresse& enfant : enfants(a)) {
        // Read before going down, so a hidden child costs one call and its whole branch is
        // skipped. The same word then fills the flags that the recursive call left false.
        const quint32 e = etats(enfant);
        if (!(e & visible))
            continue;
        element.enfants.push_back(lire(enfant));
        element.enfants.back().coche = e & coche;
        element.enfants.back().focus = e & focus;
    }
    return element;
}

}  // namespace pravik::bureau

#include "Accessibilite.moc"
