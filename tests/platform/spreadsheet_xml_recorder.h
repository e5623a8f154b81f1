// For the scanner's tests and fuzzer: a part read by expat or by the scanner from a zip made in
// memory, with what the handler saw written as one line: <name a="v">, [text], </name>.
#pragma once
#include <zip.h>

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/spreadsheet_package.h"

namespace xml_recorder {

// Logs the handler events of one part as a single string, so two parsers can be compared by
// comparing text. Character data goes into text_ and reaches the log at the next tag or when the
// log is asked for.
class recorder : public engine::xml_handler {
public:
    // text_target points into this same object, so a copied recorder would still refer to the
    // text_ of the one it was copied from.
    recorder() { text_target = &text_; }
    void start(std::string_view name, const engine::xml_attributes& attributes) override {
        flush();
        log_ += "<" + std::string(name);
        // Attributes are looked up in this fixed order and others are left out: b="2" a="1" c="3"
        // is logged as a="1" b="2". An empty value looks the same as an absent attribute.
        for (const char* attribute : {"a", "b", "r", "s", "t", "space", "名"}) {
            const auto value = attributes.find(attribute);
            if (!value.empty()) log_ += " " + std::string(attribute) + "=\"" + std::string(value) + "\"";
        }
        log_ += ">";
    }
    void end(std::string_view name) override {
        flush();
        log_ += "</" + std::string(name) + ">";
    }
    std::string log() {
        flush();
        return log_;
    }

private:
    // Text that arrives in several pieces between two tags is logged as one bracketed run, and no
    // text leaves no brackets.
    void flush() {
        if (!text_.empty()) log_ += "[" + text_ + "]";
        text_.clear();
    }
    std::string log_;
    std::string text_;
};

struct outcome {
    bool ok = false;
    std::string log;
    std::string error;
};

// A zip of one stored entry, doc.xml, written by libzip.
inline std::vector<std::byte> zip_holding(const std::string& text) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    // zip_close gives up the archive's reference to the target; this extra one keeps the written
    // bytes readable until zip_source_free.
    zip_source_keep(target);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    // libzip does not copy the text here and reads it in zip_close, so it has to live until then.
    zip_source_t* data = zip_source_buffer(archive, text.data(), text.size(), 0);
    const zip_int64_t index = zip_file_add(archive, "doc.xml", data, ZIP_FL_ENC_UTF_8);
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    zip_close(archive);
    std::vector<std::byte> bytes;
    if (zip_source_open(target) == 0) {
        zip_source_seek(target, 0, SEEK_END);
        bytes.resize(static_cast<std::size_t>(zip_source_tell(target)));
        zip_source_seek(target, 0, SEEK_SET);
        zip_source_read(target, bytes.data(), bytes.size());
        zip_source_close(target);
    }
    zip_source_free(target);
    zip_error_fini(&error);
    return bytes;
}

enum class parser { expat, scanner };

inline outcome read_part(parser with, const std::string& xml) {
    const auto bytes = zip_holding(xml);
    engine::zip_package zip;
    outcome result;
    if (!zip.open(bytes, result.error)) return result;
    recorder handler;
    result.ok = with == parser::scanner ? zip.scan("doc.xml", handler, result.error)
                                        : zip.parse("doc.xml", handler, result.error);
    // The log is taken after a failed read too, so it shows what was reported before the error. A
    // package that does not open leaves it empty.
    result.log = handler.log();
    return result;
}

}  // namespace xml_recorder
