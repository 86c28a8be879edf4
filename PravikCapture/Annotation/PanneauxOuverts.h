#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace capture {
class FenetreAnnotation;

// The annotation panels of the assistant. Each capture or reopened capture
// gets a panel of its own; any number stay open at once. A closed panel is let
// go when the next one opens.
class PanneauxOuverts : public QObject {
    Q_OBJECT
public:
    PanneauxOuverts();
    ~PanneauxOuverts() override;

    // Opens a panel on the capture, in front, its canvas taking the keys.
    FenetreAnnotation* ouvrir(const QImage& image, const QString& titre, double echelle);

    const std::vector<std::unique_ptr<FenetreAnnotation>>& fenetres() const { return fenetres_; }

private:
    std::vector<std::unique_ptr<FenetreAnnotation>> fenetres_;
};

}  // namespace capture
