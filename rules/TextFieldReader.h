#pragma once

#include "NumberScanner.h"

#include <cstddef>
#include <streambuf>
#include <string_view>

// Splits saved-file text into fields: a field ends at a line end (CR LF, LF or a lone CR) and,
// when asked, at a comma. Of each field only what the readers need is kept: whether it was
// empty, its first few characters and its number, so a line of any length costs constant memory.
class TextFieldReader {
public:
    struct Field {
        bool Empty = true;
        bool LeadingBlanks = false;
        // The first characters after any leading blanks.
        char Head[4] = {};
        std::size_t HeadLength = 0;
        NumberScanner Number;

        // Whether the field begins with prefix (at most four characters, matched by case), at
        // its very start or after its leading blanks.
        bool StartsWith(std::string_view prefix) const;
        bool StartsWithAfterBlanks(std::string_view prefix) const;
    };

    TextFieldReader(std::streambuf& source, bool commaEndsField);

    // The next field into field; false when the text has ended before it.
    bool Next(Field& field);

private:
    std::streambuf& source;
    bool commaEnds;
};
