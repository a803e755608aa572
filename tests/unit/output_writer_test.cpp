#include "output_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

TEST(output_writer, writes_text_characters_and_integers)
{
	std::string sink;
	output_writer out = memory_writer(sink);
	write_text(out, "Ovos ");
	write_integer(out, 0);
	write_char(out, ' ');
	write_integer(out, -1250);
	write_char(out, ' ');
	write_integer(out, INT64_MAX);
	write_char(out, ' ');
	write_integer(out, INT64_MIN);
	write_char(out, '\n');
	EXPECT_TRUE(sink.empty());
	EXPECT_TRUE(flush_output(out));
	EXPECT_EQ(sink, "Ovos 0 -1250 9223372036854775807 -9223372036854775808\n");
}

TEST(output_writer, keeps_every_byte_of_output_larger_than_its_buffer)
{
	std::string sink;
	output_writer out = memory_writer(sink);
	std::string expected;
	for (int i = 0; i < 100000; ++i) {
		write_integer(out, i);
		write_char(out, '\n');
		expected += std::to_string(i) + '\n';
	}
	const std::string huge(1 << 20, 'z');
	write_text(out, huge);
	expected += huge;
	flush_output(out);
	EXPECT_EQ(sink, expected);
}

TEST(output_writer, reports_a_failed_write_and_drops_what_follows)
{
	const int full = ::open("/dev/full", O_WRONLY);
	ASSERT_GE(full, 0);
	output_writer out = fd_writer(full);
	write_text(out, "lost");
	EXPECT_FALSE(flush_output(out));
	EXPECT_EQ(out.error, ENOSPC);
	write_text(out, std::string(1 << 20, 'z'));
	EXPECT_FALSE(flush_output(out));
	EXPECT_FALSE(output_pending(out));
	::close(full);
}

} // namespace
