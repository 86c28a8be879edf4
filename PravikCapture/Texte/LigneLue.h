#pragma once

#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

namespace capture {

// One word as the recogniser read it: its text, where it lies in drawing
// pixels (origin at the bottom left, y up) and the recogniser's confidence,
// from 0 to 100.
struct MotLu {
    QString texte;
    QRectF boite;
    double confiance = 0;
};

// One line of text as the recogniser read it: its words, left to right,
// joined by single spaces into the line's text.
class LigneLue {
public:
    LigneLue() = default;
    explicit LigneLue(std::vector<MotLu> mots);

    const QString& texte() const { return texte_; }
    // The box around all the words; empty for a line without words.
    const QRectF& boite() const { return boite_; }
    const std::vector<MotLu>& mots() const { return mots_; }

    // The box around the words that the characters [debut, debut + longueur)
    // of texte() fall in (UTF-16 offsets); none when the range lies outside
    // the text or covers only spaces.
    std::optional<QRectF> boiteDe(qsizetype debut, qsizetype longueur) const;

private:
    std::vector<MotLu> mots_;
    std::vector<qsizetype> debuts_;  // where each word starts in texte_
    QString texte_;
    QRectF boite_;
};

}  // namespace capture
