#pragma once
// Templates with conditional blocks and the replies they give, shared by the
// renderer's tests, larkpost-render's and the window's, so that every road to
// a reply is held to the same table. The field values are already tidy: the
// amount rules leave them as they are.

#include <QString>
#include <array>
#include <utility>
#include <vector>

namespace conditional_cases {

// Field 3 the price, 4 the shipping fee and 5 their total; 7 empty, 8 only
// blanks (a space and an ideographic space).
inline std::vector<std::pair<int, QString>> fieldValues()
{
    return {{1, QStringLiteral("山田")},       {2, QStringLiteral("古い時計")},
            {3, QStringLiteral("1,500")},      {4, QStringLiteral("0")},
            {5, QStringLiteral("1,500")},      {6, QStringLiteral("ゆうパック")},
            {8, QStringLiteral(" 　")},        {9, QStringLiteral("TN-123")},
            {10, QStringLiteral("$if cw01$")}};
}

struct Case {
    const char* name;
    const char* templateText;   // UTF-8
    const char* reply;          // UTF-8, as rendered
    // The reply from a file or the window, whose lines end in "\n" whatever
    // the template had; null when it is `reply`.
    const char* replyWithLineFeeds = nullptr;
};

inline const std::vector<Case>& cases()
{
    static const std::vector<Case> table = {
        // Numbers and texts
        {"zero fee", "$if cw04=0$送料無料$else$送料$cw04$円$endif$", "送料無料\n"},
        {"number with separators", "$if cw03=1500$a$endif$", "a\n"},
        {"number with yen signs", "$if cw03 = ￥1,500円 $a$endif$", "a\n"},
        {"number with decimals and zeros", "$if cw03=01500.00$a$endif$", "a\n"},
        {"not a number compares as text", "$if cw03=1,50$a$else$b$endif$", "b\n"},
        {"greater", "$if cw03>999$a$else$b$endif$", "a\n"},
        {"less or equal", "$if cw03<=1,499.99$a$else$b$endif$", "b\n"},
        {"not equal", "$if cw04!=0$a$else$b$endif$", "b\n"},
        {"order between texts is false", "$if cw06>0$a$else$b$endif$", "b\n"},
        {"text equal", "$if cw06 = ゆうパック$ゆ$elif cw06=定形外$定$else$他$endif$", "ゆ\n"},
        {"text not equal", "$if cw06!=定形外$a$endif$", "a\n"},
        // Blanks
        {"field of blanks is blank", "$if cw08$a$else$b$endif$", "b\n"},
        {"not blank", "$if !cw08$a$endif$$if !cw01$b$endif$", "a\n"},
        {"empty value", "$if cw07=$a$endif$$if cw08 = $b$endif$", "ab\n"},
        {"order with an empty field is false", "$if cw07>=0$a$else$b$endif$", "b\n"},
        {"tracking line", "$if cw09$\n追跡: $cw09$\n$endif$\n$if cw07$\n番号: $cw07$\n$endif$\n以上", "追跡: TN-123\n以上\n"},
        // Branches and nesting
        {"elif", "$if cw07$A$elif cw08$B$elif cw01$C$else$D$endif$", "C\n"},
        {"nested", "$if cw01$A$if cw07$B$else$C$endif$D$endif$", "ACD\n"},
        {"nested in a branch not taken", "$if cw07$A$if cw01$B$endif$$else$E$endif$", "E\n"},
        // Pairing
        {"endif without a block", "a$endif$b", "a$endif$b\n"},
        {"else outside a block", "$else$x", "$else$x\n"},
        {"block never closed", "$if cw01$A$else$B", "$if cw01$A$else$B\n"},
        {"inner block of one never closed", "$if cw07$X $if cw01$Y$endif$ Z", "$if cw07$X Y Z\n"},
        {"second else is text", "$if cw07$A$else$B$else$C$endif$", "B$else$C\n"},
        {"elif behind else is text", "$if cw07$A$else$B$elif cw01$C$endif$", "B$elif cw01$C\n"},
        {"upper case", "$IF cw01$x$endif$", "$IF cw01$x$endif$\n"},
        {"field 11", "$if cw11$x$endif$", "$if cw11$x$endif$\n"},
        {"one digit", "$if cw1$x$endif$", "$if cw1$x$endif$\n"},
        {"no condition", "$if$x$endif$", "$if$x$endif$\n"},
        {"unknown condition", "$if foo$x$endif$", "$if foo$x$endif$\n"},
        // Lines
        {"token lines go", "$if cw01$\n送料無料\n$endif$\n次", "送料無料\n次\n"},
        {"token lines with blanks go", "  $if cw01$ \t\nA\n　$endif$\nB", "A\nB\n"},
        {"token lines with CR LF", "$if cw01$\r\nA\r\n$else$\r\nB\r\n$endif$\r\nC\r\n", "A\r\nC\r\n", "A\nC\n"},
        {"token line at the end", "A\n$if cw07$\nB\n$endif$", "A\n"},
        {"token with text keeps its line", "送料: $if cw04=0$無料$endif$\n", "送料: 無料\n"},
        {"line of two tokens stays", "$if cw07$$endif$\nA", "\nA\n"},
        {"unpaired token line stays", "$endif$\nA", "$endif$\nA\n"},
        {"whole template in a branch not taken", "$if cw07$\nA\n$endif$\n", ""},
        // Spans
        {"span in a branch not taken", "$if cw07$[1/0]$else$[2+3]$endif$", "5\n"},
        {"block in a span", "[1+$if cw01$2$else$3$endif$]", "3\n"},
        {"placeholder in a span in a branch", "$if cw03>1000$[$cw03$*2]$endif$", "3,000\n"},
        // Placeholders next to tokens
        {"placeholder's closing sign opens nothing", "$cw01$if cw07$x", "山田if cw07$x\n"},
        {"placeholder inside a branch", "$if cw01$$cw01$様$endif$", "山田様\n"},
        {"placeholder before a token", "$cw01$$if cw01$A$endif$", "山田A\n"},
        {"token typed into a field is text", "$cw10$A$endif$", "$if cw01$A$endif$\n"},
    };
    return table;
}

// Blocks nested `depth` deep, each holding its depth's digit; the block at
// `falseAt` (from 1) tests the empty field 7 and takes its "$else$" branch.
inline std::pair<QString, QString> nestedBlocks(int depth, int falseAt)
{
    QString templateText;
    QString reply;
    bool skipping = false;
    for (int level = 1; level <= depth; ++level) {
        const bool isFalse = level == falseAt;
        templateText += isFalse ? QStringLiteral("$if cw07$\n") : QStringLiteral("$if cw01$\n");
        templateText += QStringLiteral("%1\n").arg(level % 10);
        if (!skipping && !isFalse)
            reply += QStringLiteral("%1\n").arg(level % 10);
        skipping = skipping || isFalse;
    }
    for (int level = depth; level >= 1; --level) {
        if (level == falseAt) {
            templateText += QStringLiteral("$else$\nelse\n");
            reply += QStringLiteral("else\n");
        }
        templateText += QStringLiteral("$endif$\n");
    }
    return {templateText, reply};
}

} // namespace conditional_cases
