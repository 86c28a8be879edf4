#pragma once

#include <QObject>

class QDBusVariant;

namespace socleva {

// The desktop environment that every view reads when it paints: the light or
// dark appearance and the accessibility wish to reduce motion.
//
// Read from the freedesktop settings portal ("org.freedesktop.appearance"
// color-scheme, and GNOME's enable-animations) and followed while the program
// runs. The environment variables SOCLEVA_COLOR_SCHEME ("dark" / "light") and
// SOCLEVA_REDUCE_MOTION ("1" / "0") override the portal, for tests and for users
// whose desktop has no portal.
class Appearance : public QObject {
    Q_OBJECT
public:
    static Appearance& shared();

    bool dark() const { return dark_; }
    bool reduceMotion() const { return reduceMotion_; }

    // For tests and the gallery; emits changed() and repaints every widget.
    void setDark(bool dark);
    void setReduceMotion(bool reduce);

signals:
    void changed();

private:
    Appearance();
    void suivrePortail();
    Q_SLOT void reglageChange(const QString& espace, const QString& cle, const QDBusVariant& valeur);
    void annoncer();

    bool dark_ = false;
    bool reduceMotion_ = false;
    bool darkImpose_ = false;
    bool reduceImpose_ = false;
};

}  // namespace socleva
