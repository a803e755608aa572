#include "decimal_reader.h"
#include "numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Texts of every kind: those converted here and those left to strtod
// (exponents, hex floats, long mantissas, inf and nan), with a comma too.
const char *const texts[] = {
	"3.1415926535897932e0", "3.14", "-0.5", "150.5", "1e23", "1.5e-300", "0x1.8p1", "-0X.8P-1",
	"123456789012345678901.5", "0.000000000000000000000000125", "inf", "-nan", "3,5", "2,5e3",
	"1.7976931348623157e308", "  -7.25", "42", "12345678.1234567",
};

std::uint64_t bits(double d)
{
	std::uint64_t b;
	std::memcpy(&b, &d, sizeof b);
	return b;
}

struct conversions {
	std::vector<std::uint64_t> atof, padded;
	std::vector<int> atoi;
};

conversions convert_all()
{
	conversions c;
	for (const std::string text : texts) {
		const std::string with_padding = text + std::string(decimal_padding, '9');
		c.atof.push_back(bits(atof_view(text)));
		c.padded.push_back(bits(read_decimal_quick(std::string_view(with_padding.data(), text.size()))));
		c.atoi.push_back(atoi_view(text));
	}
	return c;
}

bool decimal_comma()
{
	return std::strcmp(std::localeconv()->decimal_point, ",") == 0;
}

// A locale whose decimal point is a comma, set as LC_NUMERIC for the life
// of the object: one that is installed, or else one made with localedef in
// a directory of its own, found through LOCPATH, as any user may make it.
// The definition holds LC_NUMERIC alone; localedef warns of the other
// categories and, told to go on, fills them in as in the C locale.
class comma_locale {
public:
	comma_locale()
	{
		for (const char *name : {"pt_BR.UTF-8", "pt_BR.utf8", "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
			if (std::setlocale(LC_NUMERIC, name) != nullptr && decimal_comma())
				return;
		directory_ = std::filesystem::temp_directory_path() /
		             ("numbers_locale_test." + std::to_string(static_cast<long>(::getpid())));
		std::filesystem::create_directories(directory_);
		const std::filesystem::path source = directory_ / "comma.def";
		std::ofstream(source) << "LC_NUMERIC\n"
		                         "decimal_point \",\"\n"
		                         "thousands_sep \".\"\n"
		                         "grouping 3;3\n"
		                         "END LC_NUMERIC\n";
		// The files are in the machine's byte order, which localedef can
		// only be told (under an emulator, it is the host's).
		const char *const byte_order =
			std::endian::native == std::endian::big ? " --big-endian" : " --little-endian";
		const std::string command = "localedef -c" + std::string(byte_order) + " -i '" + source.string() + "' '" +
		                            (directory_ / "comma").string() + "' >/dev/null 2>&1";
		[[maybe_unused]] const int status = std::system(command.c_str());
		::setenv("LOCPATH", directory_.c_str(), 1);
		std::setlocale(LC_NUMERIC, "comma");
	}
	~comma_locale()
	{
		std::setlocale(LC_NUMERIC, "C");
		if (!directory_.empty()) {
			::unsetenv("LOCPATH");
			std::error_code ignored;
			std::filesystem::remove_all(directory_, ignored);
		}
	}
	comma_locale(const comma_locale &) = delete;
	comma_locale &operator=(const comma_locale &) = delete;

private:
	std::filesystem::path directory_;
};

TEST(conversions, stay_those_of_the_c_locale_under_a_decimal_comma)
{
	const conversions in_c = convert_all();
	const comma_locale comma;
	ASSERT_TRUE(decimal_comma()) << "no locale with a decimal comma could be set or made with localedef";
	// The locale bites: the C library itself now reads these otherwise.
	ASSERT_EQ(std::strtod("3.1415926535897932e0", nullptr), 3.0);
	ASSERT_EQ(std::strtod("3,5", nullptr), 3.5);
	const conversions in_comma = convert_all();
	for (std::size_t i = 0; i < std::size(texts); ++i) {
		EXPECT_EQ(in_comma.atof[i], in_c.atof[i]) << "atof_view \"" << texts[i] << '"';
		EXPECT_EQ(in_comma.padded[i], in_c.padded[i]) << "read_decimal_quick \"" << texts[i] << '"';
		EXPECT_EQ(in_comma.atoi[i], in_c.atoi[i]) << "atoi_view \"" << texts[i] << '"';
	}
	EXPECT_EQ(in_c.atof[0], bits(3.1415926535897932));
}

} // namespace
