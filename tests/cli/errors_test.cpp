// What the command line and vistrel.ini refuse, mend or pass over: status, stream and the very words.
#include <filesystem>

#include "support/run.h"

namespace vistrel {
namespace {

namespace fs = std::filesystem;

// A picture of two by two pixels, unless an option says otherwise.
const std::string SCENE = "viewpoint { resolution 2, 2 }\nobject { sphere <0, 0, 3>, 1 }\n";

// The input, how the run ends, and what it says after the banner on each stream.
struct Case {
    std::string input;
    int status;
    std::string out, err;
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << testing::PrintToString(c.input); }

constexpr int FATAL = 1;

const std::string USAGE = R"(Syntax: vistrel filename (options)

File options:
     -o outputfile      [ default is "out.tga"                  ]
     -p pixelsize       [ bytes/pixel, default is 2             ]
     -u                 [ Turn off RLE compression of output    ]
     -x columns         [ trace "colunms" pixels per row        ]
     -y lines           [ trace "lines" rows                    ]
     -B                 [ flush the output file every line      ]
     -b count           [ flush every "count" pixels            ]
     -v                 [ Trace from bottom (Truevision format) ]
     -R                 [ Resume an old trace                   ]
     -s line            [ Start at row "line"                   ]

Status options:
     -t                 [ Display the row number during tracing ]
     -n                 [ Display row and column during tracing ]

Rendering options:
     -S                 [ Scan convert, using z-buffer          ]
     -q flags           [ Turn on/off various shading options   ]

Antialiasing options for ray-tracing:
     -a                 [ Average neighboring pixels            ]
     -A                 [ Adaptive antialiasing                 ]
     -J                 [ Jittered antialiasing                 ]
     -T threshold       [ Threshold to start oversampling       ]
     -s samples         [ Use "samples" rays/pixel              ]

 Speedup options:
     -d scale           [ Intersection dither 0<="scale"<=1     ]
     -D scale           [ Dither all rays 0<="scale"<=1         ]

 Memory option:
     -M maxprims        [ Change the maximum # of primitives    ]

 Display option:
     -V mode            [ 0 = none, 1 = VGA, 2 = SVGA           ]
     -W                 [ Wait for key before clearing display  ]

 Abort option:
     -Q                 [ Abort if any key is hit during trace  ]

)";

class Errors : public Workspace, public testing::WithParamInterface<Case> {
protected:
    void expect(const Outcome& outcome) const {
        const Case& c = GetParam();
        EXPECT_EQ(outcome, (Outcome{c.status, BANNER + c.out, c.err}));
    }
};

// The options come after the scene's name.
class Options : public Errors {};

TEST_P(Options, EndAsTheyShould) { expect(run(SCENE, GetParam().input)); }

const std::string TOO_LONG_NAME(128, 'n');

INSTANTIATE_TEST_SUITE_P(
    Refused, Options,
    testing::Values(
        // A number that does not fit its setting is refused, and is not taken modulo 65536.
        Case{"-x 70000", FATAL, "", "Option -x 70000 is out of range: it must be from 1 to 32767\n"},
        Case{"-y 65538", FATAL, "", "Option -y 65538 is out of range: it must be from 1 to 32767\n"},
        Case{"-x 0", FATAL, "", "Option -x 0 is out of range: it must be from 1 to 32767\n"},
        Case{"-b 99999", FATAL, "", "Option -b 99999 is out of range: it must be from -32768 to 32767\n"},
        Case{"-t -40000", FATAL, "", "Option -t -40000 is out of range: it must be from -32768 to 32767\n"},
        Case{"-s 70000", FATAL, "", "Option -s 70000 is out of range: it must be from -32768 to 32767\n"},
        Case{"-q 70000", FATAL, "", "Option -q 70000 is out of range: it must be from -32768 to 32767\n"},
        // A count is told the limit of its table, however large it is.
        Case{"-M 20000", FATAL, "", "max_primitives 20000 is out of range: it must be from 1 to 16383\n"},
        Case{"-M 70000", FATAL, "", "max_primitives 70000 is out of range: it must be from 1 to 16383\n"},
        Case{"-M 99999999999", FATAL, "", "Option -M 99999999999 is out of range: it must be from 1 to 16383\n"},
        Case{"-p 70000", FATAL, "", "Pixel size must be 16, 24, or 32 bits\n"},
        // A NaN is not a number, whatever its sign and whatever the option wants.
        Case{"-y nan", FATAL, "", "Option -y nan is not a number\n"},
        Case{"-s nan", FATAL, "", "Option -s nan is not a number\n"},
        Case{"-M -nan", FATAL, "", "Option -M -nan is not a number\n"},
        Case{"-p NAN", FATAL, "", "Option -p NAN is not a number\n"},
        Case{"-T nan", FATAL, "", "Option -T nan is not a number\n"},
        Case{"-D NaN", FATAL, "", "Option -D NaN is not a number\n"},
        Case{"-d -nan", FATAL, "", "Option -d -nan is not a number\n"},
        // -1 by -1 means the size of a file being resumed; there is none.
        Case{"-x -1 -y -1", FATAL, "", "Image size -1x-1 is out of range: each must be from 1 to 32767\n"},
        Case{"-x -1 -y -1 -R", FATAL, "", "Image size -1x-1 is out of range: each must be from 1 to 32767\n"},
        Case{"-x 3 -y -1", FATAL, "", "Image size 3x-1 is out of range: each must be from 1 to 32767\n"},
        Case{"-M 0", FATAL, "", "Must have more storage for more than 0 primitives\n"},
        // The option lets a negative count pass; the table cannot be made.
        Case{"-M -5", FATAL, "", "max_primitives -5 is out of range: it must be from 1 to 16383\n"},
        Case{"-p 8", FATAL, "", "Pixel size must be 16, 24, or 32 bits\n"},
        Case{"-p24 -p 15", FATAL, "", "Pixel size must be 16, 24, or 32 bits\n"},
        Case{"-q 32", FATAL, "", "Too many bits set in shade flag\n"},
        Case{"-q -1", FATAL, "", "Too many bits set in shade flag\n"},
        Case{"-o " + TOO_LONG_NAME, FATAL, "", "Output file name too long: it may have 127 characters\n"}));

INSTANTIATE_TEST_SUITE_P(MendedOrPassedOver, Options,
                         testing::Values(Case{"-q 256", 0, "", ""},  // only the low eight bits count
                                         Case{"-s 0", 0, "", "Samples must be > 0, reset to 4\n"},
                                         Case{"-T -0.5", 0, "", "Antialias threshold must be >= 0.0, reset to 0.5\n"},
                                         Case{"-B -B", 0, "", "Pixel buffering already specified\n"},
                                         Case{"-b 3 -B", 0, "", "Pixel buffering already specified\n"},
                                         Case{"-B -b 3", 0, "", "Line buffering already specified\n"},
                                         Case{"-b 3 -b 4", 0, "", ""},
                                         Case{"-k", 0, "", "vistrel: illegal option -- k\n"},
                                         Case{"-a:Q", 0, "", "vistrel: illegal option -- :\n"},
                                         Case{"-b", 0, "", "vistrel: option requires an argument -- b\n"},
                                         Case{"-ab", 0, "", "vistrel: option requires an argument -- b\n"},
                                         // The options end at the first word that is not one, and at "--" or "-".
                                         Case{"-S extra -k", 0, "", ""}, Case{"-- -k", 0, "", ""},
                                         Case{"- -k", 0, "", ""},
                                         // An argument may begin with a minus sign.
                                         Case{"-o -k", 0, "", ""}, Case{"-x -1 -x3", 0, "", ""},
                                         Case{"-o " + std::string(127, 'n'), 0, "", ""},
                                         // A table judges the count in force when it is made.
                                         Case{"-M 70000 -M 3", 0, "", ""}));

TEST_F(Workspace, WithoutASceneTheUsageIsShown) {
    EXPECT_EQ(shell("exec vistrel"), (Outcome{255, BANNER + USAGE, ""}));
}

TEST_F(Workspace, AMissingSceneEndsTheRun) {
    EXPECT_EQ(shell("exec vistrel missing.vis"), (Outcome{255, BANNER, "vistrel: cannot open missing.vis\n"}));
    // The first word names the scene, whatever it looks like.
    EXPECT_EQ(shell("exec vistrel -x 3"), (Outcome{255, BANNER, "vistrel: cannot open -x\n"}));
    // Scene messages name the program by what follows the last slash or backslash of its path.
    EXPECT_EQ(shell("exec '" VISTREL_BINARY_DIR "/vistrel' missing.vis -k").err,
              VISTREL_BINARY_DIR "/vistrel: illegal option -- k\nvistrel: cannot open missing.vis\n");
    EXPECT_EQ(shell("ln -s '" VISTREL_BINARY_DIR "/vistrel' 'dos\\vistrel' && exec './dos\\vistrel' missing.vis").err,
              "vistrel: cannot open missing.vis\n");
}

TEST_F(Workspace, MinusOneByMinusOneTakesTheSizeOfTheFileBeingResumed) {
    const Image whole = render(SCENE, "-u -x 5 -y 3");
    fs::resize_file(folder / "out.tga", fs::file_size(folder / "out.tga") - 7);
    EXPECT_EQ(run(SCENE, "-p 24 -u -x -1 -y -1 -R"), (Outcome{0, BANNER, ""}));
    EXPECT_EQ(decode(), whole);
}

// Each input is the whole of vistrel.ini.
class IniFile : public Errors {};

TEST_P(IniFile, EndsAsItShould) {
    write("vistrel.ini", GetParam().input);
    expect(run(SCENE));
}

std::string bad_value(const std::string& key, int line) {
    return "Bad initialization value for '" + key + "', at line " + std::to_string(line) + "\n";
}

INSTANTIATE_TEST_SUITE_P(
    Refused, IniFile,
    testing::Values(
        Case{"frob 1\n", FATAL, "", "Unknown key: frob in vistrel.ini\n"},
        Case{"//comment text\n", FATAL, "", "Unknown key: //comment in vistrel.ini\n"},
        Case{"max_level 0\n", FATAL, "", bad_value("max_level", 1)},
        Case{"\n// the depth\nMAX_Trace_Level 0\n", FATAL, "", bad_value("max_trace_level", 3)},
        Case{"pixel_encoding 1\n", FATAL, "", bad_value("pixel_encoding", 1)},
        Case{"renderer scan\n", FATAL, "", bad_value("renderer", 1)},
        Case{"display ega\n", FATAL, "", bad_value("display", 1)},
        Case{"antialias some\n", FATAL, "", bad_value("antialias", 1)},
        Case{"status all\n", FATAL, "", bad_value("status", 1)},
        Case{"abort_test yes\n", FATAL, "", bad_value("abort_test", 1)},
        Case{"pixel_size 8\n", FATAL, "", "Pixel size must be 16, 24, or 32 bits\n" + bad_value("pixel_size", 1)},
        Case{"shade_flags 32\n", FATAL, "", bad_value("shade_flags", 1)},
        Case{"maxsamples 0\n", FATAL, "", bad_value("maxsamples", 1)},
        Case{"aliasthreshold -1\n", FATAL, "", bad_value("aliasthreshold", 1)},
        Case{"shadow_tolerance -1\n", FATAL, "", bad_value("shadow_tolerance", 1)},
        Case{"max_prims 0\n", FATAL, "", bad_value("max_prims", 1)},
        Case{"maxlights 0\n", FATAL, "", bad_value("maxlights", 1)},
        Case{"maxqueuesize 0\n", FATAL, "", bad_value("maxqueuesize", 1)},
        Case{"maxslabcount -1\n", FATAL, "", bad_value("maxslabcount", 1)},
        // Numbers that do not fit their settings, and NaNs, are refused in the words that the options use.
        Case{"max_level 65600\n", FATAL, "",
             "max_level 65600 at line 1 of vistrel.ini is out of range: it must be from 1 to 32767\n"},
        Case{"\nMaxSamples -40000\n", FATAL, "",
             "maxsamples -40000 at line 2 of vistrel.ini is out of range: it must be from 1 to 32767\n"},
        Case{"shade_flags 99999\n", FATAL, "",
             "shade_flags 99999 at line 1 of vistrel.ini is out of range: it must be from -32768 to 32767\n"},
        Case{"pixel_size 65552\n", FATAL, "", "Pixel size must be 16, 24, or 32 bits\n" + bad_value("pixel_size", 1)},
        Case{"alias_threshold NaN\n", FATAL, "", "alias_threshold nan at line 1 of vistrel.ini is not a number\n"},
        Case{"shadow_tolerance -nan\n", FATAL, "", "shadow_tolerance -nan at line 1 of vistrel.ini is not a number\n"},
        Case{"max_level nan\n", FATAL, "", "max_level nan at line 1 of vistrel.ini is not a number\n"},
        Case{"max_lights nan\n", FATAL, "", "max_lights nan at line 1 of vistrel.ini is not a number\n"},
        Case{"pixel_size nan\n", FATAL, "", "pixel_size nan at line 1 of vistrel.ini is not a number\n"},
        // Capacities that are too large for a table, or that leave it empty, however large they are.
        Case{"max_prims 16384\n", FATAL, "", "max_primitives 16384 is out of range: it must be from 1 to 16383\n"},
        Case{"max_lights 65541\n", FATAL, "", "max_lights 65541 is out of range: it must be from 1 to 448\n"},
        Case{"max_queue_size 99999999999\n", FATAL, "",
             "max_queue_size 99999999999 at line 1 of vistrel.ini is out of range: it must be from 1 to 5461\n"},
        Case{"max_prims -5\n", FATAL, "", "max_primitives -5 is out of range: it must be from 1 to 16383\n"},
        Case{"max_lights 449\n", FATAL, "", "max_lights 449 is out of range: it must be from 1 to 448\n"},
        Case{"max_slab_count 2731\n", FATAL, "", "max_slab_count 2731 is out of range: it must be from 1 to 2730\n"},
        Case{"max_queue_size 5462\n", FATAL, "", "max_queue_size 5462 is out of range: it must be from 1 to 5461\n"},
        Case{"max_slab_count 0\n", FATAL, "", "Failed to allocate space for bounding slabs\n"},
        // A key's last value counts, and a later bad one ends the run all the same.
        Case{"max_level 3\nmax_level 99\nmax_level 0\n", FATAL, "",
             "Maxlevel must be less than 64\n" + bad_value("max_level", 3)}));

INSTANTIATE_TEST_SUITE_P(
    AcceptedOrMended, IniFile,
    testing::Values(Case{"", 0, "", ""}, Case{"// any comment\n//alone\n\n   \nstatus\n", 0, "", ""},
                    Case{"RENDERER Scan_Convert\nPixel_Encoding RLE\nabort_test OFF\n", 0, "", ""},
                    Case{"max_level 99\n", 0, "", "Maxlevel must be less than 64\n"},
                    Case{"max_prims -5 and more words\nmax_prims 3\n", 0, "", ""},
                    Case{"max_lights 70000\nmax_lights 3\n", 0, "", ""},
                    // A long line is one line, however long its comment.
                    Case{"// " + repeat("a long comment ", 10) + "max_level 0\nmax_level 3\n", 0, "", ""},
                    Case{"// " + repeat("a long comment ", 10) + "\nmax_level 0\n", FATAL, "",
                         bad_value("max_level", 2)},
                    Case{"max_level 3\n// the last line has no end", 0, "", ""},
                    // A file from DOS: lines end in CR LF, and Ctrl-Z ends the text.
                    Case{"max_level 3\r\nshade_flags 0\r\nmax_level 0\r\n", FATAL, "", bad_value("max_level", 3)},
                    Case{"max_level 3\r\n\x1Amax_level 0\r\n", 0, "", ""}));

}  // namespace
}  // namespace vistrel
