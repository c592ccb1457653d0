# The demo phrase's characteristic settings, for scripts/run and for the tests that render them.
# Sourced; demo_settings CALLBACK calls CALLBACK NAME [ambrel-render options] once per setting.
demo_settings() {
    local render=$1
    "$render" 01-mic-as-is
    "$render" 02-pickup-line1-gentle-comp --set INPUT_SOURCE="LINE 1" --set COMPRESOR=0.4
    "$render" 03-warm-fingerstyle --set HPF_STATE="80 Hz (18 dB/oct)" --set CUERPO=4 --set MADERA=-3 \
        --set BRILLO=3 --set COMPRESOR=0.3
    "$render" 04-bright-pickup-strum --set INPUT_SOURCE="LINE 2" --set MADERA=5 --set FOCO=3 --set BRILLO=6 \
        --set COMPRESOR=0.7 --set COMP_ROUTING=Pre
    "$render" 05-driven-tubes --set IN_GAIN=15 --set OUT_GAIN=-12 --set LPF_STATE="12 kHz (18 dB/oct)"
    "$render" 06-preset-dreadnought-mic --preset "Dreadnought Mic"
}
