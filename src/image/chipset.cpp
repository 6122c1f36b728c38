/*
 * Recognises the graphics chipset by trying a list of probes, then pairs it with the BIOS call for
 * its 640 by 480 mode and a routine that selects a bank of video memory. Probes look for a ROM
 * signature, a BIOS answer or registers that behave in a particular way, and the first match wins.
 * Bank routines keep no state in memory: those that need a key or an unlocking sequence send it
 * again at each switch. Some probes share these helpers, so a change to one can affect both
 * recognition and paging.
 */
#include "image/chipset.h"

#include "image/vga.h"

namespace vistrel {
namespace {

constexpr int ATI_REGISTERS = 0x1CE;
constexpr int CHIPS_TECH_REGISTERS = 0x3D6;
constexpr int GC_UNLOCK = 0x0F;  // both Paradise and Ahead take their key here
constexpr int PARADISE_KEY = 0x05;
constexpr int AHEAD_KEY = 0x20;
constexpr int GC_PARADISE_BANK = 0x09;
constexpr int SEQ_TRIDENT_VERSION = 0x0B;

// Bank routines. Many chipsets page reads and writes apart; both get the same bank.

int in_both_halves(int bank) { return (bank & 0x0F) << 4 | (bank & 0x0F); }

// Plain VGA's own page bit, which some chipsets make a part of the bank number.
void set_page_bit(int bit) {
    // The register is read at one port and written at another. Only bit 5 changes, since the other
    // bits also control the display.
    write_port(MISC_OUTPUT_WRITE_PORT, (read_port(MISC_OUTPUT_READ_PORT) & ~0x20) | (bit & 1) << 5);
}

void unlock_et4000() {
    write_port(0x3BF, 0x03);
    write_port(0x3D8, 0xA0);
}

void write_paradise_bank(int value) { write_register(GRAPHICS_CONTROLLER, GC_PARADISE_BANK, value); }

// The bank goes into bits 1 to 4, the ones that are clear in 0xE1.
void ati_bank(int bank) { change_register(ATI_REGISTERS, 0xB2, 0xE1, bank << 1); }

void everex_bank(int bank) {
    change_register(SEQUENCER, 0x08, 0x7F, (bank & 1) << 7);
    // Bit 1 of the bank is inverted on its way to the page bit: banks 0 and 1 set it, banks 2 and
    // 3 clear it.
    set_page_bit(~bank >> 1);
}

void trident_bank(int bank) {
    change_register(GRAPHICS_CONTROLLER, 0x06, 0xFF, 0x04);
    read_register(SEQUENCER, SEQ_TRIDENT_VERSION);  // reading it makes the next register the bank register
    // Bit 1 is stored inverted, so bank 0 is written as 2 and bank 2 as 0.
    write_register(SEQUENCER, 0x0E, bank ^ 0x02);
}

void video_seven_bank(int bank) {
    // The four bits of the bank are scattered over three places: bit 0 in register 0xF9, bit 1 in
    // the page bit, and bits 2 and 3 twice over in register 0xF6. Bank 6 gives 0 in the first, 1
    // in the second and 4 | 1 = 5 in the third.
    const int high_bits = bank & 0x0C;
    write_register(SEQUENCER, 0x06, 0xEA);
    write_register(SEQUENCER, 0xF9, bank & 1);
    change_register(SEQUENCER, 0xF6, 0xF0, high_bits | high_bits >> 2);
    set_page_bit(bank >> 1);
}

void paradise_bank(int bank) {
    write_register(GRAPHICS_CONTROLLER, GC_UNLOCK, PARADISE_KEY);
    // Sixteen units make a bank of 64 KB, so bank 3 is written as 0x30.
    write_paradise_bank(bank << 4);  // in units of 4 KB
}

void chips_tech_bank(int bank) {
    write_port_word(0x46E8, 0x1E);  // into set-up mode, where the extended registers are enabled, and out again
    write_port_word(0x103, 0x80);
    write_port_word(0x46E8, 0x0E);
    // Four units make a bank of 64 KB, so bank 3 is written as 12.
    write_register(CHIPS_TECH_REGISTERS, 0x10, bank << 2);  // in units of 16 KB
}

// Three bits for each direction, under a fixed 0x40: bank 5 is written as 0x6D. Only banks 0 to 7
// can be told apart.
void et3000_bank(int bank) { write_port(TSENG_SEGMENT_PORT, 0x40 | (bank & 7) << 3 | (bank & 7)); }

void et4000_bank(int bank) {
    // The segment port takes the bank only after the unlocking sequence, so this has to come
    // first.
    unlock_et4000();
    write_port(TSENG_SEGMENT_PORT, in_both_halves(bank));
}

void ahead_a_bank(int bank) {
    write_register(GRAPHICS_CONTROLLER, GC_UNLOCK, AHEAD_KEY);
    set_page_bit(bank);
    // The lowest bit of the bank went to the page bit, and the rest replaces the low three bits
    // read from 0x3D0. A word written to 0x3CF carries its high byte to the next port, 0x3D0,
    // hence the shift by 8. Bank 5 sets the page bit and stores 2.
    write_port_word(0x3CF, ((read_port(0x3D0) & 0xF8) | bank >> 1) << 8);
}

void ahead_b_bank(int bank) {
    write_register(GRAPHICS_CONTROLLER, GC_UNLOCK, AHEAD_KEY);
    write_register(GRAPHICS_CONTROLLER, 0x0D, in_both_halves(bank));
}

void oak_bank(int bank) { write_port(0x3DF, in_both_halves(bank)); }

// Probes.

using Found = std::optional<Chipset>;

Found found_if(bool matches, Chipset chipset) { return matches ? Found(chipset) : std::nullopt; }

int write_and_read_back(int group, int index, int value) {
    write_register(group, index, value);
    return read_register(group, index);
}

// Whether the bits of `mask` at a port keep a pattern and its inverse. Only then is the old value put back.
bool holds_values(int port, int mask) {
    const int saved = read_port(port);
    // Between them the two patterns test each bit of the mask as both 1 and 0; for 0x0F they are
    // 0x0A and 0x05. An indexed register must have been selected beforehand.
    for (const int pattern : {0xAA & mask, 0x55 & mask}) {
        write_port(port, pattern);
        if ((read_port(port) & mask) != pattern) return false;
    }
    write_port(port, saved);
    return true;
}

// Whether two banks are different memory. Their contents are put back.
bool test_bank_switch(void (*select)(int), int bank_a, int bank_b, uint8_t byte_a, uint8_t byte_b) {
    const auto exchange = [&](int bank, uint8_t byte) {
        select(bank);
        const uint8_t old = video.read_memory(TEXT_MEMORY);
        video.write_memory(TEXT_MEMORY, byte);
        return old;
    };
    const auto holds = [&](int bank, uint8_t byte) {
        select(bank);
        return video.read_memory(TEXT_MEMORY) == byte;
    };
    const uint8_t old_a = exchange(bank_a, byte_a);
    const uint8_t old_b = exchange(bank_b, byte_b);
    // If both banks are the same memory, the second write has replaced the first, and bank_a no
    // longer holds byte_a. The two bytes must therefore differ.
    const bool distinct = holds(bank_a, byte_a) && holds(bank_b, byte_b);
    // The order is the reverse of the writes. When both banks are one memory, old_b is really
    // byte_a, and only putting old_a back last restores the original byte.
    exchange(bank_b, old_b);
    exchange(bank_a, old_a);
    select(0);
    return distinct;
}

bool probe_paradise_bank() {
    return test_bank_switch(write_paradise_bank, 1, 0, 0x34, 0x12) &&
           test_bank_switch(write_paradise_bank, 1, 0, 0x21, 0x43);
}

Found detect_ati() {
    return found_if(video.read_memory(VIDEO_ROM + 0x40) == '3' && video.read_memory(VIDEO_ROM + 0x41) == '1',
                    Chipset::Ati);
}

Found detect_everex() {
    const BiosRegisters answer = video.call_bios({.ax = 0x7000});
    // The low four bits are masked off, so that 0x6784 also counts as model 0x6780.
    const int model = answer.dx & 0xFFF0;
    const bool has_trident = model == 0x6780 || model == 0x2360;
    return found_if((answer.ax & 0xFF) == 0x70, has_trident ? Chipset::EverexWithTrident : Chipset::Everex);
}

Found detect_trident() {
    const int version = read_register(SEQUENCER, SEQ_TRIDENT_VERSION);
    return found_if(version >= 0x02 && version <= 0x0F, Chipset::Trident);
}

Found detect_video_seven() { return found_if(video.call_bios({.ax = 0x6F00}).bx == 0x5637, Chipset::VideoSeven); }

// The identification byte opens the extensions, and with its halves swapped closes them.
Found detect_cirrus() {
    const int saved = read_register(CRT_CONTROLLER, 0x0C);
    write_register(CRT_CONTROLLER, 0x0C, 0);
    const int id = read_register(CRT_CONTROLLER, 0x1F);
    // The extensions must read 0 once closed and 1 once opened. If the first test fails, the
    // opening value is not written at all.
    const bool answers =
        write_and_read_back(SEQUENCER, 0x06, id << 4 | id >> 4) == 0 && write_and_read_back(SEQUENCER, 0x06, id) == 1;
    write_register(CRT_CONTROLLER, 0x0C, saved);
    return found_if(answers, Chipset::Cirrus);
}

Found detect_paradise() {
    // Anything but 0 in the bank register rules the chipset out before a key or a test bank is
    // written.
    if (read_register(GRAPHICS_CONTROLLER, GC_PARADISE_BANK) != 0) return std::nullopt;
    // The probe writes the bank register directly, without a key, so the key has to be sent here.
    write_register(GRAPHICS_CONTROLLER, GC_UNLOCK, PARADISE_KEY);
    return found_if(probe_paradise_bank(), Chipset::Paradise);
}

Found detect_chips_tech() { return found_if((video.call_bios({.ax = 0x5F00}).ax & 0xFF) == 0x5F, Chipset::ChipsTech); }

Found detect_tseng() {
    // Selects register 0x33, so that the next port up, the data port, reaches it in the test
    // below.
    write_port(CRT_CONTROLLER, 0x33);
    const bool is_et4000 = holds_values(CRT_CONTROLLER + 1, 0x0F);
    // An ET4000 must be unlocked before its segment port can pass the second test. Without
    // register 0x33 the same test can only mean an ET3000.
    if (is_et4000) unlock_et4000();
    return found_if(holds_values(TSENG_SEGMENT_PORT, 0xFF), is_et4000 ? Chipset::Et4000 : Chipset::Et3000);
}

Found detect_ahead() {
    const int answer = write_and_read_back(GRAPHICS_CONTROLLER, GC_UNLOCK, AHEAD_KEY);
    // The register does not simply echo the key on both versions: 0x21 marks the B, 0x20 the A,
    // and anything else neither.
    return answer == 0x21 ? Chipset::AheadB : found_if(answer == 0x20, Chipset::AheadA);
}

Found detect_oak() { return found_if((read_port(0x3DE) & 0xE0) == 0x60, Chipset::Oak); }

}  // namespace

Chipset probe_chipset() {
    // The order matters, since an earlier probe may leave registers changed for the later ones.
    // The last two results of a long search are thus the least independent of what ran before.
    for (const auto detect : {detect_ati, detect_everex, detect_trident, detect_video_seven, detect_cirrus,
                              detect_paradise, detect_chips_tech, detect_tseng, detect_ahead, detect_oak}) {
        if (const Found found = detect()) return *found;
    }
    return Chipset::PlainVga;
}

std::optional<BankedMode> mode_640x480_of(Chipset chipset) {
    // There is no default, so a chipset added without a case of its own ends up with no mode.
    switch (chipset) {
        case Chipset::Ati: return BankedMode{{0x0062}, ati_bank};
        case Chipset::Everex: return BankedMode{{0x0070, 0x30}, everex_bank};
        case Chipset::EverexWithTrident: return BankedMode{{0x0070, 0x30}, trident_bank};
        case Chipset::Trident: return BankedMode{{0x005D}, trident_bank};
        case Chipset::VideoSeven: return BankedMode{{0x6F05, 0x67}, video_seven_bank};
        case Chipset::Paradise: return BankedMode{{0x005F}, paradise_bank};
        case Chipset::ChipsTech: return BankedMode{{0x0079}, chips_tech_bank};
        case Chipset::Et3000: return BankedMode{{MODE_TSENG_640X480}, et3000_bank};
        case Chipset::Et4000: return BankedMode{{MODE_TSENG_640X480}, et4000_bank};
        case Chipset::AheadA: return BankedMode{{0x0061}, ahead_a_bank};
        case Chipset::AheadB: return BankedMode{{0x0061}, ahead_b_bank};
        case Chipset::Oak: return BankedMode{{0x0053}, oak_bank};
        case Chipset::Cirrus:
        case Chipset::PlainVga: break;
    }
    return std::nullopt;
}

}  // namespace vistrel
