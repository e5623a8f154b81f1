// .NET type names: the strings BinaryFormatter writes for generic types, and taking them apart.
#include <gtest/gtest.h>

#include "platform/nrbf_type_names.h"

namespace {

using namespace engine::nrbf;

// The two assembly names expected below: lib for user classes and enums, corlib for the
// framework's own types.
const std::string lib = "ArcadeGameLogic, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
const std::string corlib = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

TEST(NrbfTypeNames, GenericNamesAreQualifiedAsDotNetWritesThem) {
    const type machine = type::user_class("设备类");
    const type int32 = type::of(primitive_type::int32);
    // Each type argument stands in its own brackets together with its assembly, while the outer
    // type's assembly is left out; assembly_of() gives that one.
    EXPECT_EQ(dotnet_name(type::list_of(machine), lib), "System.Collections.Generic.List`1[[设备类, " + lib + "]]");
    EXPECT_EQ(dotnet_name(type::list_of(type::of(primitive_type::single)), lib),
              "System.Collections.Generic.List`1[[System.Single, " + corlib + "]]");
    // The inner List belongs to corlib although its argument belongs to lib, so the assembly has
    // to be chosen anew at each level.
    EXPECT_EQ(dotnet_name(type::dictionary_of(int32, type::list_of(machine)), lib),
              "System.Collections.Generic.Dictionary`2[[System.Int32, " + corlib +
                  "],[System.Collections.Generic.List`1[[设备类, " + lib + "]], " + corlib + "]]");
    EXPECT_EQ(dotnet_name(type::array_of(machine), lib), "设备类[]");
    EXPECT_EQ(assembly_of(type::array_of(machine), lib), lib);
    EXPECT_EQ(
        key_value_pair_name(int32, type::string(), lib),
        "System.Collections.Generic.KeyValuePair`2[[System.Int32, " + corlib + "],[System.String, " + corlib + "]]");
    // The comparer's class depends on the key: enums and strings use different ones.
    EXPECT_EQ(comparer_name(type::user_enum("词条类型"), lib),
              "System.Collections.Generic.EnumEqualityComparer`1[[词条类型, " + lib + "]]");
    EXPECT_EQ(comparer_name(type::string(), lib),
              "System.Collections.Generic.GenericEqualityComparer`1[[System.String, " + corlib + "]]");
    EXPECT_EQ(display_name(type::dictionary_of(int32, type::list_of(machine))), "Dictionary<int,List<设备类>>");
}

TEST(NrbfTypeNames, NestedNamesComeApart) {
    // The parts are views into the text.
    const std::string text =
        dotnet_name(type::dictionary_of(type::of(primitive_type::int32), type::list_of(type::user_class("设备类"))),
                    lib) +
        "[]";
    // The text needs a named variable that lives as long as the result. The limit of 8 is well
    // above the nesting used here.
    const auto t = parse_type_name(text, 8);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->base, "System.Collections.Generic.Dictionary`2");
    // The trailing brackets are counted here and are not part of base.
    EXPECT_EQ(t->arrays, 1);
    ASSERT_EQ(t->args.size(), 2u);
    EXPECT_EQ(t->args[0].base, "System.Int32");
    EXPECT_EQ(t->args[1].base, "System.Collections.Generic.List`1");
    ASSERT_EQ(t->args[1].args.size(), 1u);
    EXPECT_EQ(t->args[1].args[0].base, "设备类");
}

// In order: no text, a cut-off argument, an argument without assembly, a bracket short, a bracket
// too many, a two-dimensional array, an array of nothing, an argument without a name.
TEST(NrbfTypeNames, MalformedNamesAreRefused) {
    for (const char* bad :
         {"", "List`1[[", "List`1[[x]]", "List`1[[x, a]", "List`1[[x, a]]]", "A[,]", "[]", "A[[, a]]"})
        EXPECT_FALSE(parse_type_name(bad, 8)) << bad;
}

TEST(NrbfTypeNames, NestingPastTheLimitIsRefused) {
    std::string name = "System.Int32";
    // Five lists around an int use five levels, so a limit of 5 just fits and 4 does not; the
    // plain name inside costs none.
    for (int i = 0; i < 5; ++i) name = "System.Collections.Generic.List`1[[" + name + ", mscorlib]]";
    EXPECT_TRUE(parse_type_name(name, 5));
    EXPECT_FALSE(parse_type_name(name, 4));
}

}  // namespace
