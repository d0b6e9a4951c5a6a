#pragma once
// A fuzzed input taken apart into the values a target needs: numbers from its end, bytes and
// texts from its front. The order is libFuzzer's own data provider's, so that the seed corpora
// mean the same to a fuzzing run and to the seeds' replay in the normal build (which has no
// libFuzzer), and so that inputs found by fuzzing replay as they were found.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

namespace fuzzing {

class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    size_t remaining_bytes() const { return size_; }

    // A number from least to most: as many bytes from the end as the range needs, the last
    // byte the most significant; least once the input is used up.
    template <typename T>
    T ConsumeIntegralInRange(T least, T most) {
        static_assert(std::is_integral_v<T>);
        const uint64_t range = static_cast<uint64_t>(most) - static_cast<uint64_t>(least);
        uint64_t value = 0;
        for (size_t bits = 0; bits < sizeof(T) * CHAR_BIT && (range >> bits) > 0 && size_ > 0;
             bits += CHAR_BIT)
            value = (value << CHAR_BIT) | data_[--size_];
        if (range != std::numeric_limits<uint64_t>::max()) value %= range + 1;
        return static_cast<T>(static_cast<uint64_t>(least) + value);
    }

    template <typename T>
    T ConsumeIntegral() {
        return ConsumeIntegralInRange(std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
    }

    bool ConsumeBool() { return (ConsumeIntegral<uint8_t>() & 1) != 0; }

    // Up to count bytes from the front.
    std::string ConsumeBytesAsString(size_t count) {
        if (count > size_) count = size_;
        std::string bytes(reinterpret_cast<const char*>(data_), count);
        data_ += count;
        size_ -= count;
        return bytes;
    }

    std::string ConsumeRemainingBytesAsString() { return ConsumeBytesAsString(size_); }

    // Up to most characters from the front. A backslash ends the text unless a second one
    // follows, which stands for one backslash; the byte after a lone backslash is used up too.
    std::string ConsumeRandomLengthString(size_t most) {
        std::string text;
        while (text.size() < most && size_ > 0) {
            char c = TakeByte();
            if (c == '\\' && size_ > 0) {
                c = TakeByte();
                if (c != '\\') break;
            }
            text += c;
        }
        return text;
    }

private:
    char TakeByte() {
        --size_;
        return static_cast<char>(*data_++);
    }

    const uint8_t* data_;
    size_t size_;
};

}  // namespace fuzzing
