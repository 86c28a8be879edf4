#pragma once

// The programs on the test desktop as assistive technologies read them: their
// shown widgets, with names and states, on the desktop's accessibility bus
// (AT-SPI), which the test turns on as a screen reader does.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace pravik::bureau {

// Where an element is published on the accessibility bus.
struct Adresse {
    QString service;
    QString chemin;
    bool operator==(const Adresse&) const = default;
};

// One shown element of a program, read at one moment, with the shown
// elements below it.
struct Element {
    QString nom;
    QString role;        // as assistive technology says it: "push button", "slider"…
    bool coche = false;  // a checked box, tool button or switch
    bool focus = false;  // holds the keyboard
    std::vector<Element> enfants;
    Adresse adresse;

    // The first element, this one or below, for which `critere` holds; none when there is none.
    const Element* trouver(const std::function<bool(const Element&)>& critere) const;
    const Element* trouver(const QString& cherche) const;
    // The names of this element and of those below it, in reading order.
    QStringList noms() const;
    // The controls, this one or below, that a user acts on (buttons, sliders,
    // tabs, check boxes) and that have no name: their roles, in reading order.
    QStringList controlesSansNom() const;
};

class Accessibilite : public QObject {
    Q_OBJECT
public:
    // Turns the desktop's accessibility on: the programs started from then on
    // publish their widgets.
    Accessibilite();
    ~Accessibilite() override;

    // Tells the programs on the session bus at `bus` of the accessibility
    // bus, as the desktop tells those on its own: a program on a session bus
    // of its own publishes its widgets too.
    void annoncerSur(const QString& bus);

    // What the program of process `pid` shows: its windows and its popup
    // menus below it; none while it has published nothing.
    std::optional<Element> programme(qint64 pid);
    // The same, read again until `critere` holds of it; as last read when
    // that never comes.
    std::optional<Element> lireQuand(qint64 pid, const std::function<bool(const Element&)>& critere);
    // Where `element` stands on the screen.
    QRect cadre(const Element& element);
    // The middle on the screen of the control named `nom` of the program of
    // process `pid`, once the program shows it and reckons its window
    // `fenetre` (an X window) where the X server has it: a program learns
    // where the window manager put a new window a moment after it shows, and
    // its controls read before then stand where the window first was. A
    // null point when that never comes.
    QPoint centre(qint64 pid, const QString& nom, const QString& fenetre);
    // The text `element` holds, a text field's, as a screen reader reads it.
    QString texte(const Element& element);
    // The name of the element at `a` now, and whether it shows: one call
    // each, where reading a whole program takes many.
    QString nom(const Adresse& a);
    bool montre(const Adresse& a);

private slots:
    void etatChange(const QDBusMessage& signal);

private:
    QDBusMessage appeler(const Adresse& a, const QString& interface, const QString& methode,
                         const QVariantList& arguments = {});
    QVariant propriete(const Adresse& a, const QString& nom);
    quint32 etats(const Adresse& a);
    std::vector<Adresse> enfants(const Adresse& a);
    Element lire(const Adresse& a);

    QString adresse_;
    QString nomConnexion_;
    QDBusConnection bus_{QString()};
    std::vector<QString> annonces_;  // the connections to other session buses
    // The windows without a parent that showed (popup menus among them): a
    // program does not list its popups among its windows.
    std::vector<Adresse> surgies_;
};

}  // namespace pravik::bureau
