// Passive parts: axial resistors and diodes, capacitors of three kinds, and the status LED.
#pragma once

#include "part.h"

#include <string>
#include <vector>

// A painted band around an axial body, at a fraction of the body's length.
struct Band {
    float at;
    float width;
    Rgb colour;
};

// A lacquered cylinder lying between two holes, its leads bent down into them.
class AxialComponent : public Part {
public:
    // `shift` slides the body along its leads, as hand insertion leaves it a little off centre.
    AxialComponent(Vec2 from, Vec2 to, float bodyLength, float radius, Material coating, std::vector<Band> bands,
                   float shift = 0);
    void artwork(CopperArtwork& copper, Legend& legend) const override;
    void body(Surface& surface) const override;

private:
    Vec2 from_;
    Vec2 to_;
    float bodyLength_;
    float radius_;
    Material coating_;
    std::vector<Band> bands_;
    float shift_;
};

// Carbon-film resistor with the colour code of `ohms` (two digits and a multiplier), gold tolerance.
AxialComponent carbonResistor(Vec2 from, Vec2 to, int ohms, float shift = 0);
// Rectifier diode, black body with a grey cathode ring at the `to` end.
AxialComponent rectifierDiode(Vec2 from, Vec2 to);

// Aluminium electrolytic can seen from above: the vented lid inside the rolled sleeve.
class Electrolytic : public Part {
public:
    Electrolytic(Vec2 centre, float radius, Rgb sleeve, Rgb stripe, float stripeAngle);
    void artwork(CopperArtwork& copper, Legend& legend) const override;
    void body(Surface& surface) const override;

private:
    Vec2 centre_;
    float radius_;
    Rgb sleeve_;
    Rgb stripe_;
    float stripeAngle_;
};

// An epoxy-dipped ceramic capacitor on two leads 2.54 mm apart.
class DippedCeramic : public Part {
public:
    DippedCeramic(Vec2 centre, bool upright, Rgb colour, std::string marking);
    void artwork(CopperArtwork& copper, Legend& legend) const override;
    void body(Surface& surface) const override;

private:
    Vec2 centre_;
    bool upright_;
    Rgb colour_;
    std::string marking_;
};

// A surface-mount 0805 chip with tinned end terminations.
class ChipComponent : public Part {
public:
    enum class Kind { Capacitor, Resistor };
    ChipComponent(Vec2 centre, bool upright, Kind kind);
    void artwork(CopperArtwork& copper, Legend& legend) const override;
    void body(Surface& surface) const override;

private:
    Vec2 centre_;
    bool upright_;
    Kind kind_;
};

// A 3 mm LED with a diffused dome; the flat of its rim marks the cathode.
class Led : public Part {
public:
    Led(Vec2 centre, Rgb colour, float glow);
    void artwork(CopperArtwork& copper, Legend& legend) const override;
    void body(Surface& surface) const override;

private:
    Vec2 centre_;
    Rgb colour_;
    float glow_;
};
