# Sourced inside a case under Xvfb: texts drawn without smoothing from here on, so that their
# pixels take the colour they are drawn in itself.
cat > "$work/fonts.conf" << 'END'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <match target="font"><edit name="antialias" mode="assign"><bool>false</bool></edit></match>
</fontconfig>
END
export FONTCONFIG_FILE="$work/fonts.conf"
