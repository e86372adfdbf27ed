/*
 * Builds the board purely as data: designBoard starts an empty design and hands it to one
 * placement function after another, each appending parts, copper and legend. What ties these
 * together is shared coordinates, since the row and corner helpers give headers, components and
 * trace ends the same positions. Small offsets and tilts are applied to part bodies only, while
 * traces keep to the nominal grid. Where a trace needs a package's pin positions, the package is
 * built first, asked for them, and only then moved into the design.
 */
#include "board_design.h"

#include "connectors.h"
#include "headers.h"
#include "noise.h"
#include "packages.h"
#include "passives.h"

#include <string>

namespace {
// Hand-placed parts never sit exactly on their grid.
float jitter(int index, std::uint32_t seed, float amount) {
    // A hash value of 0.75 with an amount of 2.5 gives 0.25 * 2 * 2.5 = 1.25, so values from 0 to
    // 1 spread evenly to both sides of zero. Each use passes its own seed, which keeps a part's
    // shift and its tilt from moving in step.
    return (hashUnit(index, 0, seed) - 0.5f) * 2 * amount;
}

constexpr float kPitch = kPinPitch;
constexpr float kSignal = 2.3f;
constexpr float kPower = 5.0f;

// Rows of the input header; each input's resistor and optocoupler pin line up with one of them.
float inputRow(int i) {
    return 72.6f + i * kPitch;
}

// Rows of the filter jumper header, and its two columns of posts.
float filterRow(int k) {
    return 48.3f + k * kPitch;
}
constexpr float kFilterLeftPin = 266.4f;
constexpr float kFilterRightPin = kFilterLeftPin + kPitch;
constexpr float kFilterMiddle = kFilterLeftPin + kPitch / 2;
constexpr float kFilterCapacitor = 306.5f;

const Vec2 kRelayOrigin{400, 64};
constexpr float kRelayWidth = 62;
constexpr float kRelayHeight = 46;
constexpr float kRelayColumnStep = 70;
constexpr float kRelayRowStep = 54;

Vec2 relayCorner(int index) {
    // Relays are numbered across and then down, two to a row. Index 5 is column 1, row 2, which
    // puts its corner at (470, 172).
    return {kRelayOrigin.x + (index % 2) * kRelayColumnStep, kRelayOrigin.y + (index / 2) * kRelayRowStep};
}

template <class T, class... Args> void add(BoardDesign& design, Args&&... args) {
    design.parts.push_back(std::make_unique<T>(std::forward<Args>(args)...));
}

// The pivot and angle go to the TiltedPart wrapper and everything after them to T's constructor.
// That is why callers often give the same position twice; changing only one of the two makes the
// part turn about a point away from its own centre.
template <class T, class... Args> void addTilted(BoardDesign& design, Vec2 pivot, float degrees, Args&&... args) {
    design.parts.push_back(
        std::make_unique<TiltedPart>(std::make_unique<T>(std::forward<Args>(args)...), pivot, degrees));
}

void placeMountingHoles(BoardDesign& design) {
    // The holes sit 18 units in from the edges of the outline set in designBoard, which spans 2 to
    // 597 across and 10 to 641 down. Changing the outline means moving them too.
    for (Vec2 centre : {Vec2{20, 28}, Vec2{579, 28}, Vec2{20, 623}, Vec2{579, 623}}) {
        design.copper.mountingHole(centre, 10.5f, 6.3f);
        design.legend.ring(centre, 14.5f, 1.0f);
    }
}

void placeInputs(BoardDesign& design) {
    CopperArtwork& copper = design.copper;
    Legend& legend = design.legend;
    // Two columns of 17 rows, though only the first 16 rows get a resistor and a trace. The second
    // column's x is repeated below as the literal 28.9, so it does not follow a change of kPitch.
    add<PinHeader>(design, Vec2{12.1f, inputRow(0)}, 2, 17, kPitch);
    TextStyle small{5, 0.9f};
    legend.centredText("IN", {20.5f, 47}, {6, 1.1f});
    legend.centredText("1", {12.1f, 58.5f}, small);
    legend.centredText("2", {28.9f, 58.5f}, small);
    legend.centredText("33", {12.1f, 356.5f}, small);
    legend.centredText("34", {28.9f, 356.5f}, small);

    const float kOptoLeft = 136;
    const float kOptoRight = 202;
    for (int i = 0; i < 16; ++i) {
        float y = inputRow(i);
        float shift = jitter(i, 5, 2.5f);
        // The pivot, 72, is the middle of the lead ends at 48 and 96. The same shift moves the
        // pivot and is passed to the resistor, while the lead ends stay where the traces meet
        // them.
        addTilted<AxialComponent>(design, Vec2{72 + shift, y}, jitter(i, 10, 1.5f),
                                  carbonResistor({48, y}, {96, y}, 2200, shift));
        copper.trace({{28.9f, y}, {48, y}}, kSignal);
    }
    // Each pass handles two neighbouring inputs, 2j and 2j + 1, and the left and right
    // optocouplers that share the height midway between those rows.
    for (int j = 0; j < 8; ++j) {
        float top = inputRow(2 * j);
        float bottom = inputRow(2 * j + 1);
        float centre = (top + bottom) / 2;
        std::vector<std::string> code = {"817" + std::string(1, static_cast<char>('A' + j % 3)), "436"};
        for (int side = 0; side < 2; ++side) {
            // Counts the optocouplers from 0 to 15, so the two in a row get different offsets and
            // tilts.
            int index = 2 * j + side;
            Vec2 at{(side ? kOptoRight : kOptoLeft) + jitter(index, 6, 0.6f), centre + jitter(index, 7, 0.6f)};
            addTilted<DipPackage>(design, at, jitter(index, 11, 1.2f), at, 4, finish::whitePlastic(), code, "");
        }
        // Even inputs run straight into the left optocoupler; odd ones go under the board to the right one.
        copper.trace({{96, top}, {110.85f, top}}, kSignal);
        copper.trace({{96, bottom}, {103, bottom + 5}, {103, bottom + 7}}, kSignal);
        // This via and the one at x 169 above the top row are the two ends of one hidden run. No
        // trace is drawn between them, so they must be moved as a pair.
        copper.via({103, bottom + 8.4f});
        copper.trace({{169, top - 8.4f}, {169, top - 5}, {176.85f, top}}, kSignal);
        copper.via({169, top - 8.4f});
        // Left outputs dive to the back; right outputs run to their filter jumper.
        copper.trace({{161.15f, top}, {166, top + 4}, {169, top + 6.5f}}, kSignal);
        copper.via({169, top + 8.4f});
        float jumper = filterRow(2 * j + 1);
        // The slanted piece moves right by as much as it rises, which makes it 45 degrees. The
        // rise is 72.6 - 48.3 - kPitch = 24.3 - kPitch for every j, so all eight traces run
        // parallel as long as the two row helpers share one pitch.
        copper.trace({{227.15f, top}, {236, top}, {236 + (top - jumper), jumper}, {kFilterLeftPin, jumper}}, kSignal);
        // The left output comes up again here and takes the even filter row, leaving the odd row
        // to the right output.
        copper.via({247, filterRow(2 * j)});
        copper.trace({{247, filterRow(2 * j)}, {kFilterLeftPin, filterRow(2 * j)}}, kSignal);
        // Emitters join the ground pour.
        copper.trace({{161.15f, bottom}, {161.15f, bottom + 8}}, kSignal);
        copper.trace({{227.15f, bottom}, {234, bottom + 7}}, kSignal);
    }
    add<SipNetwork>(design, Vec2{60, 366}, 9, "A472J");
    addTilted<DippedCeramic>(design, Vec2{226, 366}, -3.0f, Vec2{226, 366}, false, srgb(58, 96, 190), "104");
    legend.centredText("RN1", {30, 366}, {5, 0.9f});
}

void placeFilterJumpers(BoardDesign& design) {
    add<PinHeader>(design, Vec2{kFilterLeftPin, filterRow(0)}, 2, 16, kPitch);
    // One character for each filter row, from the top; a '1' puts a cap on that row. The loop
    // reads 16 characters, so the string must not be shorter than that.
    const char* capped = "1101101110101101";
    for (int k = 0; k < 16; ++k) {
        if (capped[k] == '1') {
            Vec2 at{kFilterMiddle, filterRow(k)};
            addTilted<JumperCap>(design, at, jitter(k, 12, 1.5f), at, false, kPitch);
        }
        Vec2 capacitor{kFilterCapacitor, filterRow(k)};
        addTilted<ChipComponent>(design, capacitor, jitter(k, 13, 2.5f), capacitor, false,
                                 ChipComponent::Kind::Capacitor);
        // Both traces stop 6 units from the capacitor's centre and are drawn for every row, with
        // or without a jumper cap.
        design.copper.trace({{kFilterRightPin, filterRow(k)}, {capacitor.x - 6, filterRow(k)}}, kSignal);
        design.copper.trace({{capacitor.x + 6, filterRow(k)}, {322, filterRow(k)}}, kSignal);
        design.copper.via({323, filterRow(k)});
    }
    // The frame leaves 10.5 units beyond the pins at the left, right and top. Below the last pin
    // the margin is kPitch - 6.5, because the height counts 16 pitches while the pins span 15.
    design.legend.rectangle(kFilterLeftPin - 10.5f, filterRow(0) - 10.5f, kPitch + 21, 16 * kPitch + 4);
    design.legend.centredText("FILTER", {kFilterMiddle, 22}, {6, 1.1f});
    design.legend.centredText("ON = AC", {kFilterMiddle, 321}, {5, 0.9f});
}

void placeOutputs(BoardDesign& design) {
    CopperArtwork& copper = design.copper;
    const float kDriverX = 365;
    const float driverCentres[] = {140, 330};
    for (int d = 0; d < 2; ++d) {
        // Kept in a local pointer because the traces below need its pin positions. Once it has
        // been moved into the TiltedPart the pointer is null, so every call to pin must come
        // before that.
        auto driver = std::make_unique<DipPackage>(Vec2{kDriverX, driverCentres[d]}, 18, finish::blackPlastic(),
                                                   std::vector<std::string>{"ULN2803A", "0421"}, "");
        for (int i = 0; i < 8; ++i) {
            // Output pins 18 down to 11 drive the relay coils, alternating between the two relay columns.
            Vec2 out = driver->pin(18 - i);
            // The first driver serves relays 0 to 7 and the second 8 to 15.
            int relay = d * 8 + i;
            Vec2 corner = relayCorner(relay);
            float targetX = corner.x + kRelayWidth * 0.12f;
            // Leaves the pin level and then turns straight up or down to the relay's coil pad. For
            // relay 0 that pad is at (400 + 7.44, 64 + 9.2) = (407.44, 73.2).
            copper.trace({out, {targetX, out.y}, {targetX, corner.y + kRelayHeight * 0.2f}}, kSignal);
        }
        copper.trace({driver->pin(10), {kDriverX + 35, driver->pin(10).y + 10}}, kSignal);
        design.parts.push_back(
            std::make_unique<TiltedPart>(std::move(driver), Vec2{kDriverX, driverCentres[d]}, jitter(d, 15, 0.5f)));
    }
    addTilted<DippedCeramic>(design, Vec2{kDriverX, 235}, 2.5f, Vec2{kDriverX, 235}, false, srgb(58, 96, 190), "104");

    for (int n = 0; n < 16; ++n) {
        Vec2 corner = relayCorner(n);
        Vec2 at{corner.x + jitter(n, 8, 0.8f), corner.y + jitter(n, 9, 0.8f)};
        addTilted<Relay>(design, Vec2{at.x + kRelayWidth / 2, at.y + kRelayHeight / 2}, jitter(n, 14, 0.7f), at.x, at.y,
                         kRelayWidth, kRelayHeight);
        // Both contacts of each relay go to a pair of pins on the output header.
        float headerRow = 311.5f + (n + 4 - 12) * kPitch;
        for (int c = 0; c < 2; ++c) {
            float padY = corner.y + kRelayHeight * (c ? 0.8f : 0.2f);
            float padX = corner.x + kRelayWidth * 0.88f;
            float pinX = c ? 576.9f : 560.1f;
            // The two contacts turn off at different x, 4 units apart, so that their slanted
            // pieces do not start on the same line.
            float jog = 536 + c * 4.0f;
            copper.trace({{padX, padY}, {jog, padY}, {jog + 6, headerRow}, {pinX, headerRow}}, kSignal);
        }
    }
    add<BoxHeader>(design, 540, 79, 57, 465, 25, kPitch);
    TextStyle small{5, 0.9f};
    design.legend.centredText("OUT", {568.5f, 52}, {6, 1.1f});
    design.legend.centredText("1", {560.1f, 68}, small);
    design.legend.centredText("2", {576.9f, 68}, small);
    design.legend.centredText("49", {560.1f, 553}, small);
    design.legend.centredText("50", {576.9f, 553}, small);
}

void placeController(BoardDesign& design) {
    CopperArtwork& copper = design.copper;
    const Vec2 centre{258, 468};
    auto mcu = std::make_unique<QuadFlatPackage>(centre, 11, std::vector<std::string>{"QV16-U", "0423 E3", "TQFP44"});
    // Fan-out: short stubs from the pads to vias, alternately near and far.
    for (int side = 0; side < 4; ++side)
        for (int i = 0; i < 11; ++i) {
            if (side == 1 && (i == 5 || i == 6))
                continue; // the USB data pair leaves straight down
            Vec2 pad = mcu->padCentre(side, i);
            // The sides are numbered left, bottom, right, top, with y growing downwards; out
            // points away from the package.
            Vec2 out = side == 0 ? Vec2{-1, 0} : side == 1 ? Vec2{0, 1} : side == 2 ? Vec2{1, 0} : Vec2{0, -1};
            float reach = (i % 2 ? 9.0f : 15.0f);
            Vec2 along = side % 2 ? Vec2{1, 0} : Vec2{0, 1};
            Vec2 bend = pad + out * 6.0f;
            // The vias fan out by 1.6 units per pad from the middle one, pad 5. On the left side,
            // pad 0 ends 6 + 15 = 21 units out and 8 units up, while pad 5 goes straight out.
            Vec2 end = bend + out * reach + along * ((i - 5) * 1.6f);
            copper.trace({pad, bend, end}, 1.8f);
            copper.via(end);
        }
    // Both pad positions have to be read before mcu is moved into the design below, which leaves
    // the pointer null.
    Vec2 dMinus = mcu->padCentre(1, 5);
    Vec2 dPlus = mcu->padCentre(1, 6);
    design.parts.push_back(std::make_unique<TiltedPart>(std::move(mcu), centre, 0.3f));
    add<ChipComponent>(design, Vec2{dMinus.x - 5, 527}, true, ChipComponent::Kind::Resistor);
    add<ChipComponent>(design, Vec2{dPlus.x + 5, 527}, true, ChipComponent::Kind::Resistor);
    // The pair spreads by 5 units to each side to reach its two resistors. The traces stop at 520
    // and start again at 534, 7 units either side of the resistors' centre at 527.
    copper.trace({dMinus, {dMinus.x, 512}, {dMinus.x - 5, 517}, {dMinus.x - 5, 520}}, 1.8f);
    copper.trace({dPlus, {dPlus.x, 512}, {dPlus.x + 5, 517}, {dPlus.x + 5, 520}}, 1.8f);
    copper.trace({{dMinus.x - 5, 534}, {dMinus.x - 5, 552}, {252, 560}}, 1.8f);
    copper.trace({{dPlus.x + 5, 534}, {dPlus.x + 5, 552}, {266, 560}}, 1.8f);

    // The crystal with its two load capacitors to ground.
    addTilted<Crystal>(design, Vec2{150, 470}, 1.6f, Vec2{150, 470}, "12.000");
    add<ChipComponent>(design, Vec2{130, 502}, false, ChipComponent::Kind::Capacitor);
    add<ChipComponent>(design, Vec2{170, 502}, false, ChipComponent::Kind::Capacitor);
    // The two crystal traces mirror each other about x = 150 and end on the inner side of each
    // capacitor, 6.6 units from its centre.
    copper.trace({{134, 470}, {134, 484}, {136.6f, 490}, {136.6f, 502}}, kSignal);
    copper.trace({{166, 470}, {166, 484}, {163.4f, 490}, {163.4f, 502}}, kSignal);
    addTilted<DippedCeramic>(design, Vec2{318, 440}, -4.0f, Vec2{318, 440}, true, srgb(58, 96, 190), "104");
    add<ChipComponent>(design, Vec2{310, 500}, true, ChipComponent::Kind::Resistor);
    design.legend.centredText("U1", {centre.x, centre.y - 52}, {5, 0.9f});
    design.legend.centredText("Y1", {150, 446}, {5, 0.9f});
}

void placePower(BoardDesign& design) {
    CopperArtwork& copper = design.copper;
    Legend& legend = design.legend;
    add<UsbBSocket>(design, 219, 548);
    add<BarrelJack>(design, 433, 549);

    // Power source jumper: VUSB on top, VEXT below, the middle pin feeds the board.
    const Vec2 firstPin{334, 574.6f};
    add<PinHeader>(design, firstPin, 1, 3, kPitch);
    // Centred half a pitch below the first pin, the cap bridges the top and middle pins, so the
    // board is shown running from VUSB. One kPitch further down would show VEXT.
    add<JumperCap>(design, Vec2{firstPin.x, firstPin.y + kPitch / 2}, true, kPitch);
    legend.centredText("VUSB", {334, 560}, {6, 1.1f});
    legend.centredText("VEXT", {334, 623.5f}, {6, 1.1f});
    legend.rectangle(324, firstPin.y - 9.5f, 20, 3 * kPitch + 2, 1.0f);

    copper.trace({{290, 566}, {318, 566}, {326, firstPin.y}, {334, firstPin.y}}, kPower);
    // The middle pin's supply leaves by the via at (362, 553), passing between the other two pins'
    // traces.
    copper.trace({{334, firstPin.y + kPitch}, {352, firstPin.y + kPitch}, {362, firstPin.y + kPitch - 10}, {362, 556}},
                 kPower);
    copper.via({362, 553});
    copper.trace({{334, firstPin.y + 2 * kPitch}, {354, firstPin.y + 2 * kPitch}, {372, 630}, {440, 630}}, kPower);

    addTilted<Electrolytic>(design, Vec2{393, 598}, 17.0f, Vec2{393, 598}, 21, srgb(24, 24, 28), srgb(150, 150, 156),
                            0.0f);
    legend.centredText("C2", {393, 570}, {5, 0.9f});
    addTilted<Electrolytic>(design, Vec2{185, 598}, -24.0f, Vec2{185, 598}, 21, srgb(24, 24, 28), srgb(150, 150, 156),
                            3.1416f);
    legend.centredText("C1", {185, 570}, {5, 0.9f});
    add<Electrolytic>(design, Vec2{56, 512}, 26, srgb(30, 52, 120), srgb(170, 190, 220), 4.71f);
    legend.centredText("C3", {96, 490}, {5, 0.9f});

    // External supply: reverse-polarity diode and the 5 V regulator.
    addTilted<AxialComponent>(design, Vec2{378, 530}, 1.0f, rectifierDiode({345, 530}, {411, 530}));
    legend.centredText("D1", {378, 516}, {5, 0.9f});
    addTilted<UprightTo220>(design, Vec2{470, 520}, -1.5f, Vec2{470, 520});
    legend.centredText("U2", {515, 525}, {5, 0.9f});
    // This trace and the next meet the regulator at x 453.2 and 486.8, 16.8 units either side of
    // its centre at 470, so they have to move along with it.
    copper.trace({{411, 530}, {420, 530}, {453.2f, 530}, {453.2f, 524}}, kPower);
    copper.trace({{486.8f, 524}, {486.8f, 540}, {500, 540}}, kPower);
    addTilted<DippedCeramic>(design, Vec2{315, 530}, 3.0f, Vec2{315, 530}, true, srgb(222, 190, 60), "F050");
    legend.centredText("F1", {315, 511}, {5, 0.9f});
}

void placeStatusLed(BoardDesign& design) {
    add<Led>(design, Vec2{128, 566}, srgb(70, 235, 90), 0.9f);
    // The resistor stands upright: its leads end at y 589 and 625, and the pivot at 607 is halfway
    // between them.
    addTilted<AxialComponent>(design, Vec2{128, 607}, -1.5f, carbonResistor({128, 589}, {128, 625}, 1000, 1.5f));
    design.copper.trace({{119.6f, 566}, {119.6f, 578}, {128, 589}}, kSignal);
    design.copper.trace({{128, 625}, {150, 625}, {156, 619}}, kSignal);
    design.copper.via({157, 618});
    design.legend.centredText("LED1", {98, 566}, {5, 0.9f});
    design.legend.centredText("R17", {104, 607}, {5, 0.9f});
}

void placeBranding(BoardDesign& design) {
    Legend& legend = design.legend;
    legend.text("USB-QUVO-16", {28, 388}, {15, 2.2f});
    legend.text("16 OPTO INPUTS / 16 RELAY OUTPUTS", {28, 411}, {5, 0.9f});
    legend.text("REV 1.2", {28, 424}, {5, 0.9f});
    legend.centredText("+5V", {462, 600}, {5, 0.9f});
    design.copper.pad(Shape::circle({100, 545}, 4.0f), PadFinish::Gold);
    legend.centredText("GND", {100, 536}, {4.5f, 0.8f});
}
} // namespace

// Each placement function only appends to the design. The parts are held by unique_ptr, so the
// finished design can be moved but not copied.
BoardDesign designBoard() {
    BoardDesign design;
    design.outline = Shape::box(2, 10, 595, 631, 7);
    // Lies 5 units inside the outline on all four sides, so the ground pour stops short of the
    // board's edge. The two boxes are separate literals and have to be changed together.
    design.pourArea = Shape::box(7, 15, 585, 621, 5);
    placeMountingHoles(design);
    placeInputs(design);
    placeFilterJumpers(design);
    placeOutputs(design);
    placeController(design);
    placePower(design);
    placeStatusLed(design);
    placeBranding(design);
    return design;
}
