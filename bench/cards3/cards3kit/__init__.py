"""The third card renderer: Pango and cairo set the text, Pillow only scans the drawn card."""
