/*
 * Runs SVGA detection, mode setting and pixel plotting against simulated graphics boards. Calls
 * through video land in the port, memory and BIOS functions here, which act on the state behind
 * the global board pointer. Models with banks work out the selected bank from their own registers,
 * so a pixel reaches its expected place in the frame buffer only if the code under test has
 * unlocked and set those registers. The Boards fixture plugs in a fresh copy of a model for each
 * test.
 */
#include "image/chipset.h"

#include <gmock/gmock.h>

#include <map>
#include <vector>

#include "core/settings.h"
#include "image/display.h"
#include "image/screen.h"

namespace vistrel {
namespace {

// A register is known by its port or, in an indexed group, by the group's port and its index.
constexpr int indexed(int port, int index) { return port << 16 | index; }
// The key of an indexed register has the port in its upper half, so seq(4) is 0x3C40004 and cannot
// clash with a plain port number, which is below 0x10000.
constexpr int seq(int index) { return indexed(0x3C4, index); }
constexpr int gc(int index) { return indexed(0x3CE, index); }
constexpr int crtc(int index) { return indexed(0x3D4, index); }
constexpr int MISC = 0x3C2;
// Multiplied by 0x10000 in write_memory, this puts the byte at a negative place, which no expected
// pixel has, so writing without a valid bank fails the comparison.
constexpr int NO_BANK = -1;

struct Register {
    int value = 0;
    // Bits outside this mask keep their value on a write; a mask of 0 makes the register
    // read-only.
    int writable = 0xFF;
};

// What a board has beyond plain VGA.
struct Model {
    const char* name;
    Chipset chipset;
    BiosRegisters mode_call;
    std::map<int, Register> registers = {};
    int (*bank)() = [] { return 0; };  // NO_BANK while it is locked, or reads and writes disagree
    // The board answers this one question and returns other calls unchanged. The empty default
    // never matches, since a call whose ax has a zero high byte is taken as a mode call.
    BiosRegisters question = {}, answer = {};
    std::string rom_signature = "  ";
    int text_rows = 30;
};

struct Board {
    Model model;
    std::map<int, int> indices = {{0x3C4, 0}, {0x3CE, 0}, {0x3D4, 0}, {0x3D6, 0}, {0x1CE, 0}};
    std::map<int, int> frame_buffer = {};  // the bytes that are not 0, by their place in the board's memory
    std::map<int, int> text_memory = {};
    std::vector<BiosRegisters> mode_calls = {};
    int questions_asked = 0;
};
Board* board = nullptr;

int reg(int key) { return board->model.registers.at(key).value; }
int page_bit() { return reg(MISC) >> 5 & 1; }
int bank_if(bool ready, int bank) { return ready ? bank : NO_BANK; }
// Both halves of the register must name the same bank: 0x33 is bank 3, 0x23 is no bank.
int agreed_halves(int key) { return bank_if(reg(key) >> 4 == (reg(key) & 15), reg(key) & 15); }
// Bit 1 of the bank is stored inverted, so the register holds 2 for bank 0 and 0 for bank 2.
int trident_bank() { return bank_if((reg(gc(0x06)) & 0x0C) == 0x04, reg(seq(0x0E)) ^ 2); }

int register_at(int port) {
    // A data port lies one above its index port: with index 4 written to 0x3C4, port 0x3C5 means
    // seq(4).
    return board->indices.contains(port - 1) ? indexed(port - 1, board->indices[port - 1]) : port;
}

uint8_t read_port(int port) {
    const int key = register_at(port == 0x3CC ? MISC : port);
    // Reads 1 only while this register holds the same value as crtc(0x1F), which is 0xEC in the
    // model.
    if (board->model.chipset == Chipset::Cirrus && key == seq(0x06)) return reg(key) == reg(crtc(0x1F)) ? 1 : 0;
    return static_cast<uint8_t>(board->model.registers.contains(key) ? reg(key) : 0);
}

void write_port(int port, uint8_t value) {
    if (board->indices.contains(port)) board->indices[port] = value;
    const auto found = board->model.registers.find(register_at(port));
    if (found == board->model.registers.end()) return;
    Register& target = found->second;
    target.value = (target.value & ~target.writable) | (value & target.writable);
}

// On the Paradise model the text byte depends on the bank register, so a probe can see the memory
// move; on the others it is the same byte at all times.
int& text_byte() { return board->text_memory[board->model.chipset == Chipset::Paradise ? reg(gc(0x09)) : 0]; }

uint8_t read_memory(int address) {
    switch (address) {
        case 0x484: return static_cast<uint8_t>(board->model.text_rows - 1);
        case 0x485: return 16;
        case 0xB8000: return static_cast<uint8_t>(text_byte());
        default: return static_cast<uint8_t>(board->model.rom_signature.at(static_cast<size_t>(address - 0xC0040)));
    }
}

void store(int place, uint8_t value) {
    // Zeros are not kept, so the map compares equal to one that lists lit pixels only.
    board->frame_buffer.erase(place);
    if (value != 0) board->frame_buffer[place] = value;
}

void write_memory(int address, uint8_t value) {
    const int offset = address - 0xA0000;
    if (address == 0xB8000) {
        text_byte() = value;
    } else if (offset < 0 || offset > 0xFFFF) {
        ADD_FAILURE() << "a write outside the frame buffer, at " << address;
    } else if ((reg(seq(0x04)) & 0x08) != 0) {
        store(board->model.bank() * 0x10000 + offset, value);
    } else {
        for (int plane = 0; plane < 4; ++plane) {
            // Four neighbouring pixels share an offset, one per plane: place 5 is offset 1, plane
            // 1.
            if ((reg(seq(0x02)) >> plane & 1) != 0) store(4 * offset + plane, value);
        }
    }
}

BiosRegisters call_bios(BiosRegisters call) {
    if (call.ax == 0x1010) return call;
    // 0x6F05 sets a mode on the VideoSeven model despite its high byte, so it must not count as a
    // question.
    if (call.ax >> 8 != 0 && call.ax != 0x6F05) {
        ++board->questions_asked;
        return call == board->model.question ? board->model.answer : call;
    }
    board->mode_calls.push_back(call);
    // A mode call turns bit 3 on, which selects banked addressing in write_memory, so code that
    // wants four planes has to clear it after each mode call.
    board->model.registers[seq(0x04)].value = 0x0E;
    return call;
}

constexpr Register read_only(int value) { return {value, 0}; }

const Model MODELS[] = {
    {"PlainVga", Chipset::PlainVga, {0x13}},
    {"Cirrus", Chipset::Cirrus, {0x13}, {{crtc(0x1F), read_only(0xEC)}, {seq(0x06), {}}}},
    {.name = "Ati",
     .chipset = Chipset::Ati,
     .mode_call = {0x62},
     .registers = {{indexed(0x1CE, 0xB2), {0xFF}}},
     .bank = [] { return bank_if((reg(indexed(0x1CE, 0xB2)) & 0xE1) == 0xE1, reg(indexed(0x1CE, 0xB2)) >> 1 & 15); },
     .rom_signature = "31"},
    {.name = "Everex",
     .chipset = Chipset::Everex,
     .mode_call = {0x70, 0x30},
     .registers = {{seq(0x08), {0xD5}}},
     .bank = [] { return bank_if((reg(seq(0x08)) & 0x7F) == 0x55, (1 - page_bit()) * 2 + (reg(seq(0x08)) >> 7)); },
     .question = {0x7000},
     .answer = {.ax = 0x7070, .dx = 0x6730},
     .text_rows = 25},  // its bank number has two bits
    {"EverexWithTrident",
     Chipset::EverexWithTrident,
     {0x70, 0x30},
     {{seq(0x0B), read_only(3)}, {seq(0x0E), {}}},
     trident_bank,
     {0x7000},
     {.ax = 0x7070, .dx = 0x2365}},
    {"Trident", Chipset::Trident, {0x5D}, {{seq(0x0B), read_only(2)}, {seq(0x0E), {}}}, trident_bank},
    {"VideoSeven",
     Chipset::VideoSeven,
     {0x6F05, 0x67},
     {{seq(0x06), {}}, {seq(0xF6), {0xCF}}, {seq(0xF9), {}}},
     [] {
         const int quarter = reg(seq(0xF6)) & 3;
         // The two-bit quarter must stand in both low pairs of bits: quarter 2 needs 0xC0 + 10,
         // that is 0xCA.
         const bool ready = reg(seq(0x06)) == 0xEA && reg(seq(0xF6)) == 0xC0 + 5 * quarter;
         return bank_if(ready, quarter * 4 + page_bit() * 2 + reg(seq(0xF9)));
     },
     {0x6F00},
     {.ax = 0x6F00, .bx = 0x5637}},
    {"Paradise",
     Chipset::Paradise,
     {0x5F},
     {{gc(0x09), {}}, {gc(0x0F), {}}},
     [] { return bank_if(reg(gc(0x0F)) == 5 && reg(gc(0x09)) % 16 == 0, reg(gc(0x09)) / 16); }},
    {"ChipsTech",
     Chipset::ChipsTech,
     {0x79},
     {{0x46E8, {}}, {0x103, {}}, {indexed(0x3D6, 0x10), {}}},
     [] { return bank_if(reg(0x46E8) == 0x0E && reg(0x103) == 0x80, reg(indexed(0x3D6, 0x10)) / 4); },
     {0x5F00},
     {0x5F5F}},
    {"Et3000",
     Chipset::Et3000,
     {0x2E},
     {{0x3CD, {}}},
     [] { return bank_if(reg(0x3CD) >> 3 == 8 + (reg(0x3CD) & 7), reg(0x3CD) & 7); }},
    {"Et4000",
     Chipset::Et4000,
     {0x2E},
     {{0x3CD, {}}, {crtc(0x33), {0xF0, 0x0F}}, {0x3BF, {}}, {0x3D8, {}}},
     [] { return bank_if(reg(0x3BF) == 3 && reg(0x3D8) == 0xA0, agreed_halves(0x3CD)); }},
    {"AheadA",
     Chipset::AheadA,
     {0x61},
     {{gc(0x0F), {0x00, 0xF0}}, {0x3D0, {0xAF}}},
     [] { return bank_if((reg(0x3D0) & 0xF8) == 0xA8, (reg(0x3D0) & 7) * 2 + page_bit()); }},
    {"AheadB",
     Chipset::AheadB,
     {0x61},
     {{gc(0x0F), {0x01, 0xF0}}, {gc(0x0D), {}}},
     [] { return bank_if(reg(gc(0x0F)) == 0x21, agreed_halves(gc(0x0D))); }},
    {"Oak", Chipset::Oak, {0x53}, {{0x3DE, read_only(0x7F)}, {0x3DF, {}}}, [] { return agreed_halves(0x3DF); }},
};

struct Boards : testing::TestWithParam<Model> {
    Board plugged_in{GetParam()};
    const VideoBoard former = video;

    Boards() {
        board = &plugged_in;
        board->model.registers.insert(
            {{MISC, {0x63}}, {seq(0x02), {}}, {seq(0x04), {}}, {gc(0x06), {0x01}}, {crtc(0x0C), {0x12}}});
        text_byte() = 'A';
        video = {read_port, write_port, read_memory, write_memory, call_bios, [] { return true; }};
        screen = {};
        settings.display = DISPLAY_SVGA;
    }
    ~Boards() override { video = former; }
};

TEST_P(Boards, IsDetectedGetsItsModeAndTakesPixelsInEveryBank) {
    const Model& model = GetParam();
    init_display();
    EXPECT_EQ(detect_svga(), model.chipset);
    EXPECT_THAT(board->mode_calls, testing::ElementsAre(model.mode_call));
    EXPECT_EQ(text_byte(), 'A') << "probing must leave the text as it was";
    EXPECT_EQ(reg(crtc(0x0C)), 0x12);

    const int width = model.mode_call.ax == 0x13 ? 360 : 640;
    const int height = 16 * model.text_rows;
    set_preview_scale(width, height);
    std::map<int, int> expected;
    // The order jumps between banks and back, so a stale bank would show. Places past the image,
    // such as 0x40002 at 640 by 400, must leave no trace.
    for (const int place : {0, 0x30001, 0xFFFF, 0x10000, 0x40002, 0x20003, width * height - 1, width + 5}) {
        display_pixel(place % width, place / width, {1, 0, 0});
        if (place < width * height) expected[place] = 224;
    }
    EXPECT_EQ(board->frame_buffer, expected);

    const int questions_asked = board->questions_asked;
    init_display();
    EXPECT_EQ(board->questions_asked, questions_asked) << "a second frame must not probe again";
    close_display(false);
    // One mode call for each init_display, then mode 3, which is text, on closing.
    EXPECT_THAT(board->mode_calls, testing::ElementsAre(model.mode_call, model.mode_call, BiosRegisters{0x03}));
}

INSTANTIATE_TEST_SUITE_P(Chipset, Boards, testing::ValuesIn(MODELS), [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace vistrel
