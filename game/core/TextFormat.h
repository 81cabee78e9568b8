#pragma once

#include <initializer_list>
#include <string>

// Fills printf-style formats that come from the text tables. A translated format is
// data: each of its conversions is checked against the argument given for it (count,
// order and kind), and when they disagree the English format is used instead. The
// arguments are converted one at a time with a conversion rebuilt from the
// checked pieces, so the table text itself never reaches printf.
//
// Understood: %d %i %u %x %X %o %c (integers), %f %F %e %E %g %G (numbers), %s
// (text), %% (a percent sign), with flags "-+ #0", a width and a precision, and the
// length modifiers l and ll. Anything else (%n, %*d, %1$s, ...) counts as a mismatch.
class TextFormat
{
public:
    TextFormat() = delete;

    class Arg
    {
    public:
        enum class Kind
        {
            Integer,
            Number,
            Text
        };
        Arg(int v) : mKind(Kind::Integer), mInteger(v) {}
        Arg(long v) : mKind(Kind::Integer), mInteger(v) {}
        Arg(long long v) : mKind(Kind::Integer), mInteger(v) {}
        Arg(unsigned v) : mKind(Kind::Integer), mInteger(v) {}
        Arg(unsigned long v) : mKind(Kind::Integer), mInteger(static_cast<long long>(v)) {}
        Arg(double v) : mKind(Kind::Number), mNumber(v) {}
        Arg(float v) : mKind(Kind::Number), mNumber(v) {}
        Arg(const char* v) : mKind(Kind::Text), mText(v ? v : "") {}
        Arg(std::string v) : mKind(Kind::Text), mText(std::move(v)) {}

        Kind kind() const { return mKind; }
        long long integer() const { return mInteger; }
        double number() const { return mNumber; }
        const std::string& text() const { return mText; }

    private:
        Kind mKind;
        long long mInteger = 0;
        double mNumber = 0;
        std::string mText;
    };
    using Args = std::initializer_list<Arg>;

    // True when every conversion of `format` fits the argument in its place and the
    // numbers of conversions and arguments agree.
    static bool matches(const std::string& format, Args args);

    // The kinds of the conversions in order, one letter each ('i' integer, 'n' number,
    // 's' text), or "!" when the format holds a conversion that is not understood.
    // Tables are checked with it: a translation must have the English signature.
    static std::string signature(const std::string& format);

    // `format` filled with `args`; `english` when `format` does not match them. When
    // neither matches, one log line names `what` and the text of `format` is returned
    // unfilled.
    static std::string format(const std::string& format, Args args, const std::string& english,
                              const char* what = "");
};
