#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <vector>

struct URegularExpression;

namespace capture {

// A regular expression with ICU's syntax and semantics, compiled with no
// options. Qt's engine (PCRE) differs from ICU at the edges that matter for
// numbers in running text: what \b takes for a word character (superscript
// digits, joiners, combining marks) and what \s takes for a space. Not
// shareable between threads.
class MotifIcu {
public:
    // None when the pattern does not compile.
    static std::optional<MotifIcu> compiler(const QString& motif);
    MotifIcu(MotifIcu&&) noexcept;
    ~MotifIcu();

    struct Trouve {
        qsizetype debut;     // UTF-16 offset
        qsizetype longueur;  // UTF-16 units
    };
    // Every match in `texte`, left to right, none overlapping another.
    std::vector<Trouve> trouver(const QString& texte) const;

private:
    explicit MotifIcu(URegularExpression* rx) : rx_(rx) {}
    URegularExpression* rx_;
};

}  // namespace capture
