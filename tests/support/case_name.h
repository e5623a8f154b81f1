// Names for the cases of a parameterised test, made from the case's own words, so that a test's name
// says what it tries and is the same in every build.
#pragma once
#include <charconv>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// The words joined by '_', each kept to ASCII letters and digits, which is all a test name may hold:
// a leading "--" goes, a sign becomes "minus" or "plus" and a decimal point "p" (-0.5: minus0p5), any
// other run of characters one '_'.
inline std::string case_name(const std::vector<std::string>& words) {
    auto alnum = [](unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    auto digit = [](unsigned char c) { return c >= '0' && c <= '9'; };
    std::string name;
    for (std::string_view word : words) {
        if (!name.empty()) name += '_';
        if (word.starts_with("--")) word.remove_prefix(2);
        for (std::size_t i = 0; i < word.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(word[i]);
            const bool starts = i == 0 || !alnum(static_cast<unsigned char>(word[i - 1]));
            const bool before_digit = i + 1 < word.size() && digit(static_cast<unsigned char>(word[i + 1]));
            if (alnum(c)) name += static_cast<char>(c);
            else if (c == '-' && starts) name += "minus";
            else if (c == '+' && starts) name += "plus";
            else if (c == '.' && before_digit) name += 'p';
            else if (name.empty() || name.back() != '_') name += '_';
        }
    }
    return name.empty() ? "_" : name;
}

inline std::string case_name(std::initializer_list<std::string> words) {
    return case_name(std::vector<std::string>(words));
}

// A number as a word: integers in full, others in the shortest form that reads back the same.
template <class Number>
std::string case_word(Number n) {
    if constexpr (std::is_integral_v<Number>) {
        return std::to_string(n);
    } else {
        char text[64];
        const auto end = std::to_chars(text, text + sizeof text, n).ptr;
        return std::string(text, end);
    }
}
