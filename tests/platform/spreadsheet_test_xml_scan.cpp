// The worksheet scanner beside expat: the same elements, attributes and text for valid XML, a
// refusal with a clear reason for XML that is not, whether the bytes come at once or piecemeal.
#include "spreadsheet_xml_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/spreadsheet_package.h"
#include "platform/spreadsheet_xml_scan.h"

namespace {

using xml_recorder::outcome;
using xml_recorder::parser;
using xml_recorder::read_part;
using xml_recorder::recorder;

// The scanner alone, given the document a few bytes at a time.
outcome scan_in_pieces(const std::string& xml, std::size_t piece) {
    engine::xml_scanner scanner;
    recorder handler;
    const std::string part = "doc.xml";
    outcome result;
    scanner.begin(handler, part);
    // Starts as true so the loop can run. An empty document skips the loop and is judged by the
    // closing parse alone.
    result.ok = true;
    for (std::size_t at = 0; result.ok && at < xml.size();) {
        // Room is asked for again before each parse instead of keeping the earlier span. The copy
        // is limited by the piece, the bytes left and the room, so ten bytes in pieces of three go
        // in as 3, 3, 3 and 1. The loop moves on only while the room is not empty.
        const auto room = scanner.buffer();
        const std::size_t size = std::min({piece, xml.size() - at, room.size()});
        std::memcpy(room.data(), xml.data() + at, size);
        at += size;
        result.ok = scanner.parse(size, false, result.error);
    }
    // The end is announced by a parse of no bytes with the last flag set, which is when a missing
    // root or an unclosed element can be reported. buffer() is still called first to keep the same
    // order of calls. After an earlier failure this is skipped, so the first error stays.
    if (result.ok) {
        scanner.buffer();
        result.ok = scanner.parse(0, true, result.error);
    }
    // The log is taken after a failure as well, so a test that expected a refusal can print what
    // was read.
    result.log = handler.log();
    return result;
}

// Leaves its elements open; closed() with the same depth completes the document. A depth of 2
// gives "<x><x>" here and "</x></x>" there. As bare tags look the same in the log, the pair also
// serves as the expected log at the nesting limit.
std::string nested(int depth) {
    std::string xml;
    for (int i = 0; i < depth; ++i) xml += "<x>";
    return xml;
}

std::string closed(int depth) {
    std::string xml;
    for (int i = 0; i < depth; ++i) xml += "</x>";
    return xml;
}

// In the log, text stands in brackets with neighbouring runs joined, an empty element gets an end
// tag, and attributes appear by local name in alphabetical order with their values unescaped.
struct valid_case {
    const char* name;
    std::string xml;
    std::string log;
};

// Each row is read whole by both parsers and again by the scanner in pieces, so the log must hold
// for all of them. A row that expat refuses does not belong here.
std::vector<valid_case> valid_cases() {
    // White space written literally differs from white space written as a reference. In an
    // attribute a line end or tab becomes one space, CR LF together also one, but &#10; and &#9;
    // survive. In text CR LF and a lone CR become LF, but &#13; stays CR. The bytes F0 98 9A 9F
    // are U+1869F, which is 99999.
    return {
        {"PredefinedEntities", "<t>&lt;&gt;&amp;&apos;&quot;</t>", "<t>[<>&'\"]</t>"},
        {"CharacterReferences", "<t>&#65;&#x42;&#x4e2D;&#128512;&#0065;</t>", "<t>[AB中😀A]</t>"},
        {"FiveDigitReferences", "<t>&#20013;&#00065;&#99999;&#65533;</t>", "<t>[中A\xF0\x98\x9A\x9F\xEF\xBF\xBD]</t>"},
        {"ReferencesInAttributes", "<c r=\"&#65;&amp;1\" t='&quot;'/>", "<c r=\"A&1\" t=\"\"\"></c>"},
        {"GreaterThanInsideQuotes", "<c r=\"A>1\" t='s>'/>", "<c r=\"A>1\" t=\"s>\"></c>"},
        {"OtherQuoteInside", "<c r='say \"hi\"' t=\"it's\"/>", "<c r=\"say \"hi\"\" t=\"it's\"></c>"},
        {"SelfClosingTags", "<a><b/><c a=\"1\" /></a>", "<a><b></b><c a=\"1\"></c></a>"},
        {"SpacesAroundEquals", "<a b = '1'\n\tr\t=\"2\"></a >", "<a b=\"1\" r=\"2\"></a>"},
        {"CommentsAnywhere", "<!-- before --><a><!-- <b> & ]]> --><b/></a><!--after-->",
         "<a><b></b></a>"},
        {"ProcessingInstructionsSkipped", "<?xml version=\"1.0\" encoding=\"utf-8\"?><?app x?><a><?b c?></a><?d?>",
         "<a></a>"},
        {"CdataKeptAsIs", "<a><![CDATA[<b>&amp;]]]]><![CDATA[>]]>x</a>", "<a>[<b>&amp;]]>x]</a>"},
        {"PrefixesStripped", "<x:a xmlns:x=\"urn:x\" xmlns=\"urn:y\"><x:b x:r=\"1\" a=\"2\"/></x:a>",
         "<a><b a=\"2\" r=\"1\"></b></a>"},
        {"NamespaceDeclarationsAreNotAttributes", "<a xmlns:r=\"urn:r\" xmlns:t=\"urn:t\"/>", "<a></a>"},
        {"AttributeWhiteSpaceNormalised", "<a b=\"1\n2\t3\r\n4\r5&#10;6&#9;7\"/>", "<a b=\"1 2 3 4 5\n6\t7\"></a>"},
        {"LineEndsInText", "<a>1\r\n2\r3\n4&#13;5</a>", "<a>[1\n2\n3\n4\r5]</a>"},
        {"PreservedSpace", "<t xml:space=\"preserve\">  两 个  </t>", "<t space=\"preserve\">[  两 个  ]</t>"},
        {"ByteOrderMark", "\xEF\xBB\xBF<?xml version=\"1.0\"?><a>x</a>", "<a>[x]</a>"},
        {"NamesPastAscii", "<表 名=\"值\">文字</表>", "<表 名=\"值\">[文字]</表>"},
        {"WhiteSpaceAroundTheRoot", " \r\n\t<a/>\n ", "<a></a>"},
        {"NestingAtTheLimit", nested(128) + closed(128), nested(128) + closed(128)},
    };
}

class ScannerValid : public ::testing::TestWithParam<valid_case> {};

TEST_P(ScannerValid, GivesWhatExpatGives) {
    const auto expat = read_part(parser::expat, GetParam().xml);
    const auto scanner = read_part(parser::scanner, GetParam().xml);
    ASSERT_TRUE(expat.ok) << expat.error;
    ASSERT_TRUE(scanner.ok) << scanner.error;
    // Agreement with expat comes first, then the log written out in the table. The second check
    // catches a mistake that both readers, or the recorder they share, would make alike.
    EXPECT_EQ(scanner.log, expat.log);
    EXPECT_EQ(scanner.log, GetParam().log);
}

TEST_P(ScannerValid, GivesTheSameInPiecesOfAnySize) {
    // Pieces of one and two bytes cut through characters such as 中, which takes three bytes in
    // UTF-8, and through references and markup like "<!--". The sizes 3 and 7 move the cuts to
    // other places.
    for (const std::size_t piece : {1u, 2u, 3u, 7u}) {
        const auto pieces = scan_in_pieces(GetParam().xml, piece);
        ASSERT_TRUE(pieces.ok) << "pieces of " << piece << ": " << pieces.error;
        EXPECT_EQ(pieces.log, GetParam().log) << "pieces of " << piece;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ScannerValid, ::testing::ValuesIn(valid_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

struct invalid_case {
    const char* name;
    std::string xml;
    const char* error;  // a part of the scanner's message
};

std::vector<invalid_case> invalid_cases() {
    // Decimal references have the same limits as hexadecimal ones: 55296 is the surrogate D800 and
    // 65535 is FFFF. C0 AF spells '/' in two bytes where one is enough, and E4 B8 is a three-byte
    // character without its last byte. In "<a\xFF/>" the name ends at the bad byte, so the message
    // speaks of an attribute. DuplicateAmongMany repeats a3 as the tenth attribute, far from its
    // first use.
    return {
        {"Dtd", "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", "document type declarations are not allowed"},
        {"UndefinedEntity", "<a>&nbsp;</a>", "an undefined entity or a bad character reference"},
        {"EntityWithoutSemicolon", "<a>&amp</a>", "an undefined entity or a bad character reference"},
        {"BareAmpersand", "<a b=\"x & y\"/>", "an undefined entity or a bad character reference"},
        {"ReferenceToNul", "<a>&#0;</a>", "bad character reference"},
        {"ReferenceToSurrogate", "<a>&#xD800;</a>", "bad character reference"},
        {"ReferencePastUnicode", "<a>&#x110000;</a>", "bad character reference"},
        {"ReferenceToNonCharacter", "<a>&#xFFFE;</a>", "bad character reference"},
        {"ReferenceToControl", "<a b=\"&#1;\"/>", "bad character reference"},
        {"ReferenceWithoutDigits", "<a>&#;&#x;</a>", "bad character reference"},
        {"ReferenceWithCapitalX", "<a>&#X41;</a>", "bad character reference"},
        {"ReferenceWithBadDigit", "<a>&#12a;</a>", "bad character reference"},
        {"FiveDigitReferenceWithBadDigit", "<a>&#2001a;</a>", "bad character reference"},
        {"FiveDigitReferenceToSurrogate", "<a>&#55296;</a>", "bad character reference"},
        {"FiveDigitReferenceToNonCharacter", "<a>&#65535;</a>", "bad character reference"},
        {"HugeReference", "<a>&#99999999999999999999;</a>", "bad character reference"},
        {"ControlCharacter", "<a>\x01</a>", "a control character XML does not allow"},
        {"NotUtf8", "<a>\xFF</a>", "not UTF-8"},
        {"OverlongUtf8", "<a>\xC0\xAF</a>", "not UTF-8"},
        {"EncodedSurrogate", "<a>\xED\xA0\x80</a>", "not UTF-8"},
        {"CutUtf8", "<a>\xE4\xB8</a>", "not UTF-8"},
        {"NotUtf8InAName", "<a\xFF/>", "an attribute without white space before it"},
        {"NotUtf8InAnAttributeName", "<a \xFF=''/>", "a bad attribute name"},
        {"CdataEndInText", "<a>]]></a>", "\"]]>\" outside a CDATA section"},
        {"DoubleDashInComment", "<a><!-- a -- b --></a>", "\"--\" inside a comment"},
        {"LessThanInAttribute", "<a b=\"<\"/>", "'<' in an attribute value"},
        {"UnquotedAttribute", "<a b=1/>", "an attribute value without quotes"},
        {"AttributeWithoutValue", "<a b/>", "an attribute without '='"},
        {"AttributesRunTogether", "<a b=\"1\"r=\"2\"/>", "an attribute without white space before it"},
        {"DuplicateAttribute", "<a b=\"1\" b='2'/>", "an attribute given twice"},
        {"DuplicateAmongMany", "<a a1='' a2='' a3='' a4='' a5='' a6='' a7='' a8='' a9='' a3=''/>",
         "an attribute given twice"},
        {"StrayLessThan", "<a>< b</a>", "a '<' that starts no element"},
        {"SlashNotClosing", "<a/ >", "a '/' that does not close the tag"},
        {"MismatchedEndTag", "<a><b></a></b>", "</a> where </b> belongs"},
        {"EndTagWithoutStart", "</a>", "an end tag without its start"},
        {"BadEndTag", "<a></a b>", "a bad end tag"},
        {"TwoRoots", "<a/><b/>", "a second root element"},
        {"TextBeforeTheRoot", "x<a/>", "text outside the root element"},
        {"TextAfterTheRoot", "<a/>x", "text outside the root element"},
        {"CdataOutsideTheRoot", "<![CDATA[x]]><a/>", "a CDATA section outside the root element"},
        {"DeclarationNotAtTheStart", " <?xml version=\"1.0\"?><a/>", "an XML declaration after the start of the part"},
        {"UnknownMarkup", "<a><!ELEMENT a ANY></a>", "markup that worksheets and shared strings do not hold"},
        {"Empty", "", "no root element"},
        {"OnlyADeclaration", "<?xml version=\"1.0\"?>", "no root element"},
        {"CutInsideATag", "<a><b r=\"1\"", "the part ends inside"},
        {"CutInsideAValue", "<a><b r=\"1", "the part ends inside"},
        {"CutInsideAnEndTag", "<a></a", "a bad end tag"},
        {"CutInsideAComment", "<a><!-- x", "the part ends inside a comment"},
        {"CutInsideCdata", "<a><![CDATA[x", "the part ends inside a CDATA section"},
        {"CutInsideAnInstruction", "<a><?x y", "the part ends inside a processing instruction"},
        {"CutAfterALessThan", "<a><", "the part ends inside markup"},
        {"CutBeforeTheEnd", "<a><b>text", "the part ends before </b>"},
        {"NestedTooDeep", nested(129) + closed(129), "XML nested deeper than 128 levels"},
    };
}

class ScannerInvalid : public ::testing::TestWithParam<invalid_case> {};

TEST_P(ScannerInvalid, IsRefusedLikeExpatWithAClearReason) {
    const auto expat = read_part(parser::expat, GetParam().xml);
    const auto scanner = read_part(parser::scanner, GetParam().xml);
    // Expat has to refuse the row as well, but its message is not compared. Plain expat accepts
    // document types and any depth of nesting, so for those rows the refusal comes from the limits
    // read_part puts around it.
    EXPECT_FALSE(expat.ok) << expat.log;
    EXPECT_FALSE(scanner.ok) << scanner.log;
    EXPECT_NE(scanner.error.find(GetParam().error), std::string::npos) << scanner.error;
    EXPECT_NE(scanner.error.find("doc.xml line 1"), std::string::npos) << scanner.error;
}

TEST_P(ScannerInvalid, IsRefusedInPiecesToo) {
    // With two bytes at a time, any token of three bytes or more, such as "]]>" or "<!--", is
    // spread over several parse calls. The reason given must still be the one for the whole
    // document.
    const auto pieces = scan_in_pieces(GetParam().xml, 2);
    EXPECT_FALSE(pieces.ok) << pieces.log;
    EXPECT_NE(pieces.error.find(GetParam().error), std::string::npos) << pieces.error;
}

INSTANTIATE_TEST_SUITE_P(Cases, ScannerInvalid, ::testing::ValuesIn(invalid_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Expat reads these; Office writes worksheets and shared strings in UTF-8 only, so the scanner
// says what it does not read rather than guess.
TEST(Scanner, RefusesOtherEncodingsByName) {
    // The UTF-16 documents contain zero bytes, so their length of 10 is given: a mark of two bytes
    // and four characters of two bytes each. Without it the string would end at the first zero.
    for (const auto& [xml, error] : std::initializer_list<std::pair<std::string, const char*>>{
             {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>", "the encoding ISO-8859-1 is not read here"},
             {std::string("\xFF\xFE<\0a\0/\0>\0", 10), "UTF-16 is not read here"},
             {std::string("\xFE\xFF\0<\0a\0/\0>", 10), "UTF-16 is not read here"}}) {
        // Expat must succeed here, which is why these documents are not among the invalid cases,
        // where both readers refuse.
        EXPECT_TRUE(read_part(parser::expat, xml).ok);
        const auto scanner = read_part(parser::scanner, xml);
        EXPECT_FALSE(scanner.ok);
        EXPECT_NE(scanner.error.find(error), std::string::npos) << scanner.error;
        // One byte at a time splits the two-byte mark, so the scanner has to wait for the second
        // byte before it can name UTF-16.
        const auto pieces = scan_in_pieces(xml, 1);
        EXPECT_NE(pieces.error.find(error), std::string::npos) << pieces.error;
    }
}

TEST(Scanner, NamesTheLineOfAFault) {
    const auto scanner = read_part(parser::scanner, "<a>\n<b/>\r\n<c></d></a>");
    EXPECT_FALSE(scanner.ok);
    EXPECT_NE(scanner.error.find("bad XML in doc.xml line 3: </d> where </c> belongs"), std::string::npos)
        << scanner.error;
    // Here CR and LF arrive in separate parse calls, and the whole message, line number included,
    // must still be the same.
    const auto pieces = scan_in_pieces("<a>\n<b/>\r\n<c></d></a>", 1);
    EXPECT_EQ(pieces.error, scanner.error);
}

// Parts are unpacked 64 KiB at a time: items cut by those ends, and items longer than that.
TEST(Scanner, ReadsPartsLongerThanWhatIsUnpackedAtATime) {
    std::string xml = "<?xml version=\"1.0\"?>\n<sheetData>";
    // The changing lengths of comment and CDATA shift each item, so the ends of the unpacked
    // blocks fall in different kinds of token. The CDATA text is up to six ']' directly before
    // "]]>", so the scanner must find the real end in a run of up to eight brackets and keep the
    // first six as text.
    for (int i = 0; i < 4000; ++i) {
        xml += "<c r=\"A" + std::to_string(i) + "\" t='s'><v>&amp;" + std::to_string(i) +
               "</v><!-- " + std::string(i % 13, '.') + " --><![CDATA[" + std::string(i % 7, ']') +
               "]]>表</c>\n";
    }
    // A block is 65536 bytes, so the text of 200000 needs at least four of them and the attribute
    // value of 150000 at least three. A single item must therefore survive several refills.
    xml += "<t>" + std::string(200000, 'x') + "</t><c r=\"" + std::string(150000, 'y') + "\"/></sheetData>";
    const auto expat = read_part(parser::expat, xml);
    const auto scanner = read_part(parser::scanner, xml);
    ASSERT_TRUE(expat.ok) << expat.error;
    ASSERT_TRUE(scanner.ok) << scanner.error;
    EXPECT_EQ(scanner.log, expat.log);
    // The two long items alone make 350000 characters. This rules out that both readers agree
    // merely because both lost one of them.
    EXPECT_GT(scanner.log.size(), 350000u);
}

TEST(Scanner, LeavesTextOutsideTheTargetAndStopsOnAHandlerFailure) {
    class first_cell_only : public engine::xml_handler {
    public:
        // Pointing text_target at a string starts the collecting of text, and filling failure asks
        // the scanner to stop. The name is tested before the count goes up, so cells counts just
        // the "c" elements.
        void start(std::string_view name, const engine::xml_attributes&) override {
            if (name == "v") text_target = &seen;
            if (name == "c" && ++cells == 2) failure = "second cell";
        }
        // Clearing the target at each end tag keeps the "skip" after </v> out of seen.
        void end(std::string_view) override { text_target = nullptr; }
        std::string seen;
        int cells = 0;
    };
    engine::xml_scanner scanner;
    first_cell_only handler;
    const std::string part = "doc.xml";
    const std::string xml = "<a>skip<c><v>1</v>skip</c>\n<c><v>2</v></c></a>";
    scanner.begin(handler, part);
    const auto room = scanner.buffer();
    // The document is copied in one go without looking at the size of the room, which works as
    // long as it stays shorter than what buffer() gives. A longer one needs the loop of
    // scan_in_pieces.
    std::memcpy(room.data(), xml.data(), xml.size());
    std::string error;
    // The last flag comes with the bytes themselves, so one call both delivers the document and
    // ends it.
    EXPECT_FALSE(scanner.parse(xml.size(), true, error));
    // The text "2" is missing because the scan stops at the start of the second "c", before its
    // "v" is reached.
    EXPECT_EQ(handler.seen, "1");
    EXPECT_EQ(error, "second cell (doc.xml line 2)");
}

}  // namespace
