// ZPfscanf: the format is cut into literal runs and conversions. Plain files hand each piece to
// stdio in turn; members read one token per conversion and convert it from a string.
#include <cstdarg>
#include <cstring>
#include <string>

#include "pack/pack_file.h"
#include "pack/private/handle.h"

namespace {

constexpr char conversionLetters[] = "diouxXeEfgGnpPsc";

struct FormatPiece {
    std::string text;
    char letter = 0;          // 0 for a literal run
    bool suppressed = false;  // "%*...": converts but takes no pointer
};

// The next piece of the format from *format on, or false at its end. "%%" is literal text; a
// conversion that never reaches its letter ends the format.
bool nextPiece(const char** format, FormatPiece* piece) {
    const char* s = *format;
    piece->text.clear();
    piece->letter = 0;
    piece->suppressed = false;
    if (*s == '%' && s[1] != '%') {
        const char* end = s + 1;
        while (*end && !std::strchr(conversionLetters, *end)) ++end;
        if (!*end) return false;
        piece->text.assign(s, end + 1);
        piece->letter = *end;
        piece->suppressed = s[1] == '*';
        *format = end + 1;
        return true;
    }
    while (*s && !(*s == '%' && s[1] != '%')) {
        if (*s == '%') piece->text.push_back(*s++);
        piece->text.push_back(*s++);
    }
    *format = s;
    return !piece->text.empty();
}

// Separators a member skips before a conversion and for a literal run: white space and the
// comma, the characters that also end a token, so a token never starts empty.
bool isSeparator(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == ','; }

bool endsToken(int c) { return c == ' ' || c == ',' || c == '\n'; }

void skipSeparators(PackFile* file) {
    for (;;) {
        int c = ZPgetc(file);
        if (c == -1) return;
        if (!isSeparator(c)) {
            ZPungetc(c, file);
            return;
        }
    }
}

// Reads characters up to a delimiter, which it gives back; false when the member has ended.
bool readToken(PackFile* file, std::string* token) {
    token->clear();
    for (;;) {
        int c = ZPgetc(file);
        if (c == -1) return !token->empty();
        if (endsToken(c)) {
            ZPungetc(c, file);
            return true;
        }
        token->push_back(char(c));
    }
}

int scanMember(PackFile* file, const char* format, va_list pointers) {
    int count = 0;
    FormatPiece piece;
    std::string token;
    while (nextPiece(&format, &piece)) {
        void* pointer = nullptr;
        if (piece.letter && !piece.suppressed) pointer = va_arg(pointers, void*);
        if (!piece.letter) {
            skipSeparators(file);
        } else if (piece.letter == 'c') {
            int c = ZPgetc(file);
            if (c == -1) return count;
            if (pointer) {
                *static_cast<char*>(pointer) = char(c);
                ++count;
            }
        } else if (std::strchr("npP", piece.letter)) {
            // Not meaningful on a token: the pointer is taken, nothing is read or stored.
        } else {
            skipSeparators(file);
            if (!readToken(file, &token)) return count;
            // The extra argument is ignored when the conversion is suppressed.
            count += std::sscanf(token.c_str(), piece.text.c_str(), pointer);
        }
    }
    return count;
}

// Each piece goes to stdio on its own, so a failing conversion does not stop the next ones. In
// text mode a %c conversion takes one character through ZPgetc, as on a member, so a CR LF reads
// as LF.
int scanStream(PackFile* file, FILE* stream, const char* format, va_list pointers) {
    int count = 0;
    FormatPiece piece;
    while (nextPiece(&format, &piece)) {
        void* pointer = nullptr;
        if (piece.letter && !piece.suppressed) pointer = va_arg(pointers, void*);
        int result;
        if (file->text && piece.letter == 'c') {
            int c = ZPgetc(file);
            if (c != EOF && pointer) *static_cast<char*>(pointer) = char(c);
            result = c == EOF ? EOF : pointer ? 1 : 0;
        } else {
            // The extra argument is ignored for literal runs and suppressed conversions.
            result = std::fscanf(stream, piece.text.c_str(), pointer);
        }
        if (piece.letter) count += result;
    }
    return count;
}

}  // namespace

int ZPfscanf(PackFile* file, const char* format, ...) {
    if (!file || !format) return -1;
    va_list pointers;
    va_start(pointers, format);
    FILE* stream = plainStream(file);
    int count = stream ? scanStream(file, stream, format, pointers) : scanMember(file, format, pointers);
    va_end(pointers);
    return count;
}
