// A JSON text read piece by piece as it comes from a device, for saved scans: QJsonDocument
// builds the whole document before anything can look at it, over ten times the size of the
// tree a saved scan makes, while this keeps only the piece read last and the containers around it.
#pragma once

#include <QIODevice>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// Text that is not JSON (RFC 8259, as QJsonDocument takes it), or a device that failed.
class EJsonSyntax : public std::runtime_error {
public:
    EJsonSyntax(const std::string& What, size_t Offset);
    size_t Offset; // of the byte where the text went wrong
};

// Reads one JSON value from In, which it never seeks; every grammar rule is checked as the
// pieces come, and the text must end after the value. Strings must be valid UTF-8.
class TJsonStream {
public:
    enum class TPiece {
        ArrayStart,
        ArrayEnd,
        ObjectStart,
        ObjectEnd,
        String,
        Number,
        Literal,
        End
    };

    // Containers deeper than this are refused, as QJsonDocument refuses them.
    static constexpr size_t kMaxNesting = 1024;

    explicit TJsonStream(QIODevice& In);

    // The next piece. An object's member comes as its key (a String with IsKey) and then its
    // value. End once the value and the blanks after it are read. Throws EJsonSyntax.
    TPiece Next();
    // A string's text (UTF-8, escapes decoded), a number or a literal (true, false, null) as
    // written.
    const std::string& Text() const { return PieceText; }
    bool IsKey() const { return Key; }
    // Reads on to the end of the value that Started began: nothing more for a string, number
    // or literal, up to the matching end for an array or object.
    void Skip(TPiece Started);
    // Reads on to the end of the array or object open now, its end included.
    void SkipRest();

private:
    enum class TState { Value, ValueOrClose, KeyOrClose, Key, CommaOrClose, Done };

    int Peek();
    int Get();
    [[noreturn]] void Fail(const std::string& What) const;
    void SkipBlanks();
    TPiece Open(char Bracket);
    TPiece Close();
    TPiece ValueAfter(TPiece Piece);
    void ReadString();
    void ReadEscape();
    void ReadNumber();
    void ReadLiteral();
    void Digits(bool AtLeastOne);

    QIODevice& In;
    std::vector<char> Buffer;
    size_t Position = 0;          // in Buffer
    size_t BufferEnd = 0;         // bytes read into Buffer
    size_t BufferBase = 0;        // offset in the text of Buffer[0]
    std::vector<char> Containers; // the arrays and objects open, '[' or '{', outermost first
    TState State = TState::Value;
    std::string PieceText;
    bool Key = false;
};
