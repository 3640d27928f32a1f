/*
 * Reads the stream buffer directly, passing each character of a field to its short head and its
 * number scanner in a single pass, so nothing has to be reread.
 */
#include "TextFieldReader.h"

bool TextFieldReader::Field::StartsWith(std::string_view prefix) const {
    return !LeadingBlanks && StartsWithAfterBlanks(prefix);
}

bool TextFieldReader::Field::StartsWithAfterBlanks(std::string_view prefix) const {
    // A field shorter than the prefix fails on length, so "Tr" does not match "True".
    return prefix.size() <= HeadLength && std::string_view(Head, prefix.size()) == prefix;
}

TextFieldReader::TextFieldReader(std::streambuf& text, bool commaEndsField)
    : source(text), commaEnds(commaEndsField) {}

bool TextFieldReader::Next(Field& field) {
    using Traits = std::streambuf::traits_type;
    field = Field{};
    bool consumed = false;
    for (;;) {
        const Traits::int_type got = source.sbumpc();
        if (Traits::eq_int_type(got, Traits::eof()))
            return consumed; // a last field without a line end still counts
        // Set before the end tests, so a bare line end still counts as a field, an empty one.
        consumed = true;
        const char c = Traits::to_char_type(got);
        if (c == '\n' || (c == ',' && commaEnds))
            return true;
        if (c == '\r') {
            // Peeking first makes CR LF a single end, while after a lone CR the next character
            // stays for the following field.
            if (Traits::eq_int_type(source.sgetc(), Traits::to_int_type('\n')))
                source.sbumpc();
            return true;
        }
        const bool blank = c == ' ' || c == '\t';
        const bool beforeHead = blank && field.HeadLength == 0;
        // Must run before Empty is cleared, because only the field's first character may set
        // LeadingBlanks.
        field.LeadingBlanks = field.LeadingBlanks || (field.Empty && blank);
        field.Empty = false;
        if (!beforeHead && field.HeadLength < sizeof field.Head)
            field.Head[field.HeadLength++] = c;
        field.Number.Feed(c);
    }
}
