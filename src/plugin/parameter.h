// A parameter's description and its conversions between the normalised
// value (0..1, what the host sees) and the real value in its own unit. The
// values themselves live in the program bank; operations that take a cell
// get a pointer to the parameter's 8 bytes in one program record.
#pragma once

#include <cstddef>
#include <memory>

namespace sprinz {

class Parameter {
public:
    Parameter() = default;
    virtual ~Parameter() = default;
    Parameter(const Parameter&) = delete;
    Parameter& operator=(const Parameter&) = delete;

    virtual void setDefaultNormalised(double x) { default_ = x; }
    virtual void setDefault(double real) { default_ = toNormalised(real); }
    virtual double defaultNormalised() const { return default_; }
    virtual void setPrecision(int n) { precision_ = n; }
    virtual bool acceptsText() const { return true; }
    virtual int storageSize() const { return 8; }
    virtual double load(const unsigned char* cell) const;
    virtual double loadStepped(const unsigned char* cell) const { return quantise(load(cell)); }
    virtual double loadReal(const unsigned char* cell) const { return toReal(load(cell)); }
    virtual void format(char* text, std::size_t size, const unsigned char* cell) const;
    virtual void formatWithLabel(char* text, std::size_t size, const unsigned char* cell) const;
    virtual void store(unsigned char* cell, double x) const;
    virtual void storeReal(unsigned char* cell, double real) const { store(cell, toNormalised(real)); }
    virtual void parse(unsigned char* cell, const char* text) const;
    virtual void storeDefault(unsigned char* cell) const { store(cell, default_); }
    virtual double toReal(double x) const = 0;
    virtual double toNormalised(double real) const = 0;
    virtual double quantise(double x) const { return toNormalised(toReal(x)); }

    void setName(const char* name);
    void setLongName(const char* name);
    void setLabel(const char* label);
    const char* name() const { return name_; }
    const char* longName() const { return longName_; }
    const char* label() const { return label_; }
    // What an editor shows as the caption: the long name when there is one.
    const char* caption() const { return longName_[0] != '\0' ? longName_ : name_; }
    int precision() const { return precision_; }

protected:
    char name_[9] = {};
    char longName_[65] = {};
    char label_[9] = {};
    int precision_ = 0;
    double default_ = 0.0;
};

// A continuous parameter, optionally snapped to `steps` equal steps.
class RangeParameter : public Parameter {
public:
    double toReal(double x) const override;
    double toNormalised(double real) const override;

    void setRange(double minimum, double maximum) {
        minimum_ = minimum;
        maximum_ = maximum;
    }
    void setSteps(int steps) { steps_ = steps; }
    double minimum() const { return minimum_; }
    double maximum() const { return maximum_; }
    int steps() const { return steps_; }

private:
    double minimum_ = 0.0;
    double maximum_ = 1.0;
    int steps_ = 0;
};

// A two-state parameter, on from 0.5 up.
class SwitchParameter : public Parameter {
public:
    void format(char* text, std::size_t size, const unsigned char* cell) const override;
    void parse(unsigned char* cell, const char* text) const override;
    double toReal(double x) const override { return x >= 0.5 ? 1.0 : 0.0; }
    double toNormalised(double real) const override { return real >= 0.5 ? 1.0 : 0.0; }
};

// What an effect's table says of a continuous parameter, in real units.
struct RangeDescription {
    const char* name;
    const char* label;
    double minimum, maximum;
    int steps;
    double defaultReal;
    int precision;
};

std::unique_ptr<RangeParameter> makeRangeParameter(const RangeDescription& d);
// A two-state parameter, off by default.
std::unique_ptr<SwitchParameter> makeSwitchParameter(const char* name, const char* longName);

}  // namespace sprinz
